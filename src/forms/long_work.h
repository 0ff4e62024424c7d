#pragma once
// Feedback for a command that may run long (counting pages, printing, writing a file): the
// busy cursor from the first moment, and once the work has gone on for about a second a
// progress window with "Cancelar" that stays until the work ends. Between reports the window
// keeps painting; while the progress window is up it is the only one that takes input, so
// nothing else can start.
//
//     LongWork work(this, QStringLiteral("Gerando o PDF..."));
//     renderToPdf(doc, path, work.progress());
//
// A press of "Cancelar" makes the next report throw SilentAbort: the command ends without a
// message, and whatever it was writing unwinds as for any other error (a file it replaces
// stays as it was). Reports come from the command's own thread, as often as it likes: the
// events are looked at a few times a second at most. While the command's thread waits for work
// of another one (rows of a second session, a sort on a worker) it reports as it did last.

#include "platform/db/while_waiting.h"
#include "platform/report/report_document.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace r14::forms {

class LongWork
{
public:
    LongWork(QWidget* parent, QString label);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // `done` of `total` steps (total 0 while unknown). Throws SilentAbort once cancelled.
    void step(int done, int total);
    // step() for a caller that cannot unwind (a database's C callback): false once cancelled.
    bool keepGoing(int done = 0, int total = 0);
    // step() as the report engine's progress callback.
    r14::report::ProgressCallback progress();

    // The progress window from now on, for work whose count would move too late to bring it.
    void showNow();
    // The progress window once shown, else null.
    QProgressDialog* dialog() const;

    // How long work runs before the window appears.
    static constexpr int kShowAfterMs = 1000;

private:
    void showDialog();

    QWidget* m_parent;
    QString m_label;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0;
    QPointer<QProgressDialog> m_dialog;
    bool m_cancelled = false;
    int m_done = 0;
    int m_total = 0;
    // Last: the waits stop reporting here before anything above goes.
    r14::db::WhileWaiting m_waiting;
};

} // namespace r14::forms
