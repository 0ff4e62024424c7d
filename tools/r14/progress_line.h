#pragma once
// The progress of `r14 pdf` on standard error: its phase, page N of M and the time since the
// command started, "r14 pdf: writing page 120 of 692, 0:03 elapsed".
//
// On a terminal it is one line redrawn in place (carriage return, blanks over a longer
// earlier text), at each whole per cent of the pages and at least every 200 ms, and ended
// with a line break when the work is done. Elsewhere (a log, a timer's mail) lines are
// written only when asked (`--progress`): one at each phase and at every tenth of the pages.
// Not shown at all otherwise.

#include <QElapsedTimer>
#include <QString>

#include <iosfwd>

namespace r14::tool {

class ProgressLine
{
public:
    enum class Mode { Off, Lines, Redrawn };
    // Redrawn on a terminal; Lines when asked for elsewhere; Off otherwise.
    static Mode modeFor(bool asked, bool terminal);

    ProgressLine(std::ostream& err, Mode mode);
    ~ProgressLine(); // ends a redrawn line

    // A phase without pages ("reading the data").
    void phase(const QString& text);
    // Pages done; `pageCount` 0 while the count is not known (the counting pass).
    void pages(int done, int pageCount);
    // Ends a redrawn line, so the command's own output starts on a line of its own.
    void finish();

private:
    void show(const QString& text);

    std::ostream& m_err;
    Mode m_mode;
    QElapsedTimer m_started;
    qint64 m_shownAt = -1;      // ms since start of the last redraw
    int m_shownStep = -1;       // per cent (Redrawn) or tenth (Lines) last shown
    int m_shownCount = -1;      // the page count at that moment (a new phase when it changes)
    qsizetype m_shownWidth = 0; // of the redrawn text
    bool m_open = false;        // a redrawn line is waiting for its line break
};

} // namespace r14::tool
