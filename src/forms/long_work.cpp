#include "forms/long_work.h"

#include "forms/silent_abort.h"

#include <QApplication>
#include <QProgressDialog>

namespace r14::forms {

namespace {

// Events are looked at this often: the window repaints and "Cancelar" answers in good time,
// and a report of every page costs nothing.
constexpr qint64 kEventsEveryMs = 40;

} // namespace

LongWork::LongWork(QWidget* parent, QString label)
    : m_parent(parent)
    , m_label(std::move(label))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_clock.start();
}

LongWork::~LongWork()
{
    delete m_dialog.data();
    QApplication::restoreOverrideCursor();
}

void LongWork::step(int done, int total)
{
    const qint64 now = m_clock.elapsed();
    if (now - m_lastEvents < kEventsEveryMs)
        return;
    m_lastEvents = now;
    if (!m_dialog && now >= kShowAfterMs) {
        m_dialog = new QProgressDialog(m_label, QStringLiteral("Cancelar"), 0, 0, m_parent);
        m_dialog->setObjectName(QStringLiteral("ProgressoTrabalho"));
        m_dialog->setWindowTitle(QStringLiteral("Aguarde"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
        // Busy, but a click on "Cancelar" is now heard.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
    }
    if (m_dialog) {
        m_dialog->setMaximum(qMax(0, total));
        if (total > 0)
            m_dialog->setValue(qBound(0, done, total));
        // Modal: the clicks that reach anything go to "Cancelar".
        QCoreApplication::processEvents();
        if (m_dialog && m_dialog->wasCanceled())
            abortSilently();
    } else {
        // Painting only: no click may start another command inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

r14::report::ProgressCallback LongWork::progress()
{
    return [this](int done, int total) { step(done, total); };
}

} // namespace r14::forms
