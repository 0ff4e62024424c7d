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
    , m_waiting([this] { step(m_done, m_total); })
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
    if (!keepGoing(done, total))
        abortSilently();
}

bool LongWork::keepGoing(int done, int total)
{
    if (m_cancelled)
        return false;
    m_done = done;
    m_total = total;
    const qint64 now = m_clock.elapsed();
    if (now - m_lastEvents < kEventsEveryMs)
        return true;
    m_lastEvents = now;
    if (!m_dialog && now >= kShowAfterMs)
        showDialog();
    if (m_dialog) {
        m_dialog->setMaximum(qMax(0, total));
        if (total > 0)
            m_dialog->setValue(qBound(0, done, total));
        // Modal: the clicks that reach anything go to "Cancelar".
        QCoreApplication::processEvents();
        m_cancelled = m_dialog && m_dialog->wasCanceled();
    } else {
        // Painting only: no click may start another command inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_cancelled;
}

void LongWork::showNow()
{
    if (m_dialog)
        return;
    showDialog();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // on the screen now
}

void LongWork::showDialog()
{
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

// Out of line: the pointer converts only where the dialog's class is complete.
QProgressDialog* LongWork::dialog() const
{
    return m_dialog;
}

r14::report::ProgressCallback LongWork::progress()
{
    return [this](int done, int total) { step(done, total); };
}

} // namespace r14::forms
