/*
 * Writes timed progress text to the stream it is given. phase() and pages() decide whether a line
 * is due, show() formats and writes it, and finish() closes a redrawn line. The step, count and
 * time last shown are kept between calls, which lets pages() be called for each page and drop the
 * repeats.
 */
#include "progress_line.h"

#include <ostream>

namespace r14::tool {

namespace {

constexpr qint64 kRedrawMs = 200;

QString elapsedText(qint64 ms)
{
    // Minutes do not roll over into hours: 83500 ms gives "1:23", and 3600000 ms gives "60:00".
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ProgressLine::Mode ProgressLine::modeFor(bool asked, bool terminal)
{
    if (terminal)
        return Mode::Redrawn;
    return asked ? Mode::Lines : Mode::Off;
}

ProgressLine::ProgressLine(std::ostream& err, Mode mode)
    : m_err(err), m_mode(mode)
{
    m_started.start();
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::phase(const QString& text)
{
    // No real page count equals -1, so the next pages() call counts as a new phase and is shown at
    // once.
    m_shownStep = -1;
    m_shownCount = -1;
    show(text);
}

void ProgressLine::pages(int done, int pageCount)
{
    if (m_mode == Mode::Off)
        return;
    const bool newPhase = pageCount != m_shownCount;
    // The division rounds down: page 120 of 692 is step 17 when redrawn and step 1 in lines. The
    // qint64 product cannot overflow as an int could.
    const int step = pageCount > 0 ? int(qint64(done) * (m_mode == Mode::Redrawn ? 100 : 10) / pageCount) : -1;
    const bool last = pageCount > 0 && done == pageCount;
    // In a log the counting pass gets its first line only; on a terminal it moves on.
    const bool due = m_mode == Mode::Redrawn && m_started.elapsed() - m_shownAt >= kRedrawMs;
    if (!newPhase && !last && step == m_shownStep && !due)
        return;
    m_shownStep = step;
    m_shownCount = pageCount;
    show(pageCount > 0 ? QStringLiteral("writing page %1 of %2").arg(done).arg(pageCount)
                       : QStringLiteral("counting pages: %1").arg(done));
}

void ProgressLine::show(const QString& text)
{
    if (m_mode == Mode::Off)
        return;
    m_shownAt = m_started.elapsed();
    const QString line = QStringLiteral("r14 pdf: %1, %2 elapsed").arg(text, elapsedText(m_shownAt));
    if (m_mode == Mode::Lines) {
        m_err << qUtf8Printable(line) << "\n" << std::flush;
        return;
    }
    const qsizetype blanks = m_shownWidth > line.size() ? m_shownWidth - line.size() : 0;
    m_err << "\r" << qUtf8Printable(line) << std::string(size_t(blanks), ' ') << std::flush;
    m_shownWidth = line.size();
    m_open = true;
}

void ProgressLine::finish()
{
    if (!m_open)
        return;
    m_err << "\n" << std::flush;
    // With the flag cleared, the destructor's call after an explicit finish() writes no second
    // line break.
    m_open = false;
}

} // namespace r14::tool
