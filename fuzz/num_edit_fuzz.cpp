// The numeric edit driven as a clerk drives it: typed keys (digits, separators, signs, any
// character), editing keys, pastes of any text, leaving and entering, values set by code and
// changes of its decimals. Whatever happens, its value is a finite number and its face never
// shows "inf" or "nan".

#include "fuzz_support.h"

#include "forms/num_edit.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

#include <cmath>
#include <cstdlib>

namespace {

using r14::forms::TNumEdit;

void key(TNumEdit& edit, int code, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(&edit, &release);
}

void focus(TNumEdit& edit, bool in)
{
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &event);
}

void step(TNumEdit& edit, FuzzedDataProvider& in)
{
    static const char kTyped[] = "0123456789,.-+ e";
    static const int kEditing[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                                   Qt::Key_Home, Qt::Key_End};
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
    case 1: {
        const char c = in.PickValueInArray(kTyped);
        key(edit, c == '.' ? Qt::Key_Period : int(QChar::fromLatin1(c).toUpper().unicode()), QString(QChar::fromLatin1(c)));
        break;
    }
    case 2: {
        const QChar c(char16_t(in.ConsumeIntegralInRange<int>(0, 0xFFFF)));
        key(edit, Qt::Key_unknown, QString(c));
        break;
    }
    case 3:
        key(edit, in.PickValueInArray(kEditing), {}, in.ConsumeBool() ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    case 4:
        QGuiApplication::clipboard()->setText(QString::fromStdString(in.ConsumeRandomLengthString(400)));
        key(edit, Qt::Key_V, {}, Qt::ControlModifier);
        break;
    case 5:
        focus(edit, false);
        focus(edit, true);
        break;
    case 6:
        edit.SetValue(in.ConsumeFloatingPoint<double>());
        break;
    default:
        edit.SetDecimals(in.ConsumeIntegralInRange(0, 20));
        break;
    }
}

bool showsNonNumber(const QString& text)
{
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "num_edit_fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the fuzzing process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace r14::fuzz;
    FuzzedDataProvider in(data, size);
    TNumEdit edit;
    edit.SetDecimals(in.ConsumeIntegralInRange(0, 4));
    focus(edit, true);
    while (in.remaining_bytes() > 0) {
        step(edit, in);
        require(std::isfinite(edit.Value()), "the value is finite", [&] { return edit.text(); });
        // The text itself may hold what was pasted, unfiltered as in any edit; what the control
        // shows when left is its value.
        require(!showsNonNumber(edit.FaceText()), "the face shows a number",
                [&] { return edit.text() + QLatin1String(" / ") + edit.FaceText(); });
    }
    return 0;
}
