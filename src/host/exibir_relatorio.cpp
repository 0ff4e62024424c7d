/*
 * Shows a window modeless or modal, with a check of the local clock against the server's in the
 * modal case. Both clocks are read before the window is touched, so an exception from either
 * leaves it unshown and undeleted. A modal QDialog runs its own exec(); another widget gets a
 * local event loop, which CloseWatcher ends.
 */
#include "host/exibir_relatorio.h"

#include "session/shared_routines.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

namespace r14::host {

namespace {

constexpr qint64 kMaxDifferenceMs = 3 * 60 * 60 * 1000; // 0.125 day

// Ends a nested event loop when the watched window is hidden (closed) or destroyed.
class CloseWatcher : public QObject
{
public:
    CloseWatcher(QWidget* window, QEventLoop& loop)
        : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

void showModal(QWidget* form)
{
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->exec();
        return;
    }
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Declared after the loop it refers to, so it is destroyed first, and set up before show() so
    // no Hide is missed.
    CloseWatcher watcher(form, loop);
    form->show();
    loop.exec();
}

} // namespace

qint64 clockDifferenceMs(const QDateTime& server, const QDateTime& local)
{
    // Server 23:59 and local 00:01 the next day give 86,400,000 - 86,280,000 = 120,000 ms.
    return qint64(server.date().daysTo(local.date())) * 86'400'000
        + server.time().msecsTo(local.time());
}

void ExibirRelatorio(QWidget* form, bool modal, const LocalClock& localClock)
{
    const QDateTime server = r14::session::DataHoraServidor();
    const QDateTime local = localClock();

    if (!modal) {
        form->show();
        return;
    }

    // The form may be deleted while its event loop runs; the guard is then null and the delete
    // below does nothing.
    QPointer<QWidget> guard(form);
    const qint64 difference = clockDifferenceMs(server, local);
    if (difference >= -kMaxDifferenceMs && difference <= kMaxDifferenceMs) {
        showModal(form);
    } else {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                        QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                        QMessageBox::Ok);
        box.exec();
    }
    delete guard.data();
}

} // namespace r14::host
