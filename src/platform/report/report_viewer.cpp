#include "platform/report/report_viewer.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_output.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <future>
#include <iterator>
#include <system_error>

namespace r14::report {

namespace {

constexpr int kSpace = 30;       // pixels of background around the page
constexpr int kSliceMs = 25;     // layout time per event-loop turn while generating
// The zooms Ctrl+wheel steps through, from a page of thumbnails to the print of a small digit.
constexpr int kWheelZooms[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};

// A page as the view shows it: white paper at `scale` pixels a point (times the screen's
// ratio), painted at 72 dpi so text measures as laid out. Its ratio stays 1 until it is done.
QImage blankPage(const PageDisplayList& page, double scale, qreal dpr)
{
    // A page of 595 x 842 points at scale 1.5 on a screen of ratio 2 gives 1785 x 2526 pixels. At
    // least one pixel each way keeps the image valid for a painter.
    QImage image((page.size * scale * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // 72 dots an inch is 72 / 0.0254 = 2834.6 dots a metre, rounded up. A font size in points then
    // equals the same number of painter units.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    return image;
}

void preparePainter(QPainter& painter, double scale, qreal dpr)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The screen's ratio is applied here by hand, which is right only while the image's own ratio
    // is 1; otherwise it would count twice.
    painter.scale(scale * dpr, scale * dpr);
}

} // namespace

// Paints the current page's cached image and the find highlights.
class ReportViewer::PageView : public QWidget
{
public:
    // Made without a parent because QScrollArea::setWidget() takes ownership of it in the viewer's
    // constructor.
    explicit PageView(ReportViewer* viewer)
        : QWidget(nullptr)
        , m_viewer(viewer)
    {
        // Qt then erases nothing before a paint, so paintEvent() has to fill the whole exposed
        // area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void invalidate()
    {
        m_image = QImage();
        update();
    }

    // Paints page 1 without its page numbers on another thread, while this one counts the
    // pages; until they are counted the view shows that image, and the first paint of the page
    // itself takes it if the page it shows is the same drawing.
    void paintAhead(std::unique_ptr<PageDisplayList> page, const FontTable& fonts)
    {
        dropAhead();
        // The thread gets fonts of its own, made here from the specs, so it never reads the font
        // table that the counting on this thread still uses.
        std::vector<QFont> threadFonts;
        threadFonts.reserve(size_t(fonts.count()));
        for (int i = 0; i < fonts.count(); ++i)
            threadFonts.push_back(FontTable::makeFont(fonts.spec(i)));
        const double scale = m_viewer->pixelsPerPoint();
        const qreal dpr = devicePixelRatioF();
        // The thread works through this plain pointer. It stays good when `page` is moved into
        // m_ahead below, since moving a unique_ptr does not move the object it holds.
        const PageDisplayList* drawn = page.get();
        try {
            m_ahead.image = std::async(std::launch::async, [drawn, scale, dpr, threadFonts = std::move(threadFonts)] {
                QImage image = blankPage(*drawn, scale, dpr);
                QPainter painter(&image);
                preparePainter(painter, scale, dpr);
                PagePainter::paintBody(painter, *drawn, threadFonts);
                painter.end();
                return image;
            });
        } catch (const std::system_error&) {
            return; // no thread to be had: the page is painted when shown, as any other
        }
        m_ahead.page = std::move(page);
        m_ahead.scale = scale;
        m_ahead.dpr = dpr;
    }

    // Also when the document changes: the fonts it was painted with are that document's.
    void dropAhead()
    {
        if (m_ahead.image.valid())
            m_ahead.image.wait();
        m_ahead = {};
        m_pageShown = false;
    }

    bool pageShown() const { return m_pageShown; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Dark));
        ReportDocument* doc = m_viewer->m_document.get();
        if (!doc || m_viewer->m_page >= doc->pagesLaidOut()) {
            // Page 1 before its page numbers: what the reader waits for, the count can follow.
            if (doc && m_viewer->m_page == 0 && showAhead(p, doc->fonts()))
                m_pageShown = true;
            return;
        }
        m_pageShown = true;
        const PageDisplayList& page = doc->page(m_viewer->m_page);
        const double scale = m_viewer->pixelsPerPoint();
        if (m_image.isNull()) {
            const qreal dpr = devicePixelRatioF();
            m_image = takeAhead(page, scale, dpr);
            const bool bodyPainted = !m_image.isNull();
            if (!bodyPainted)
                m_image = blankPage(page, scale, dpr);
            QPainter ip(&m_image);
            preparePainter(ip, scale, dpr);
            if (!bodyPainted)
                PagePainter::paintBody(ip, page, doc->fonts());
            PagePainter::paintPageVariables(ip, page, doc->fonts(), doc->pageCount());
            ip.end();
            m_image.setDevicePixelRatio(dpr);
        }
        p.drawImage(QPoint(kSpace, kSpace), m_image);
        p.translate(kSpace, kSpace);
        p.scale(scale, scale);
        if (m_viewer->m_findText.isEmpty() || !m_viewer->m_index.isBuilt())
            return;
        const bool matchPage = m_viewer->m_page == m_viewer->m_matchPage;
        const std::vector<int> runs =
            matchPage ? m_viewer->m_pageMatches : m_viewer->runsMatching(m_viewer->m_page);
        for (size_t i = 0; i < runs.size(); ++i) {
            const TextRun& run = page.texts[size_t(runs[i])];
            const QRectF r(run.x, run.y - doc->fonts().ascent(run.font), run.width,
                           doc->fonts().lineHeight(run.font));
            p.fillRect(r,
                       matchPage && int(i) == m_viewer->m_match ? QColor(255, 140, 0, 110)
                                                                : QColor(255, 230, 0, 90));
        }
    }

private:
    // The image painted ahead when it shows `page` at this scale, else a null image; either
    // way it is used up.
    QImage takeAhead(const PageDisplayList& page, double scale, qreal dpr)
    {
        const QImage* ahead = aheadImage();
        if (!ahead)
            return {};
        const QImage image = *ahead;
        const bool same = m_ahead.scale == scale && m_ahead.dpr == dpr && *m_ahead.page == page;
        m_ahead = {};
        return same ? image : QImage();
    }

    // Paints the page laid out ahead, at the scale shown now (the fit zooms follow the size the
    // window gets after the painting began); whether there was one.
    bool showAhead(QPainter& p, const FontTable& fonts)
    {
        const QImage* ahead = aheadImage();
        if (!ahead)
            return false;
        const double scale = m_viewer->pixelsPerPoint();
        const qreal dpr = devicePixelRatioF();
        if (ahead->isNull() || m_ahead.scale != scale || m_ahead.dpr != dpr) {
            QImage image = blankPage(*m_ahead.page, scale, dpr);
            QPainter ip(&image);
            preparePainter(ip, scale, dpr);
            PagePainter::paintBody(ip, *m_ahead.page, fonts);
            ip.end();
            m_ahead.ready = image;
            m_ahead.scale = scale;
            m_ahead.dpr = dpr;
        }
        QImage shown = m_ahead.ready;
        shown.setDevicePixelRatio(dpr);
        p.drawImage(QPoint(kSpace, kSpace), shown);
        return true;
    }

    // The image painted ahead once its thread is done (a null image when it failed), else null.
    const QImage* aheadImage()
    {
        if (!m_ahead.page)
            return nullptr;
        if (m_ahead.image.valid()) {
            try {
                m_ahead.ready = m_ahead.image.get();
            } catch (...) {
                // Painted again when shown instead: a paint event lets nothing through.
            }
        }
        return &m_ahead.ready;
    }

    ReportViewer* m_viewer;
    bool m_pageShown = false; // since the last dropAhead()
    QImage m_image;
    struct Ahead
    {
        // Declared before the image, so the painting thread is waited for before its page goes.
        std::unique_ptr<PageDisplayList> page;
        std::future<QImage> image;
        QImage ready; // taken from `image`
        double scale = 0;
        qreal dpr = 1;
    } m_ahead;
};

ReportViewer::ReportViewer(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_view(new PageView(this))
    , m_timer(new QTimer(this))
{
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportViewer::generateSome);
    setFocusProxy(m_scroll);
    updateGeometry();
}

// The override cursor belongs to the whole application, so it would outlive a viewer destroyed
// during a generation.
ReportViewer::~ReportViewer()
{
    endGeneration();
}

void ReportViewer::setReport(Report* report)
{
    endGeneration();
    m_report = report;
    m_view->dropAhead();
    m_document.reset();
    resetFind();
    m_page = 0;
    m_view->invalidate();
    updateGeometry();
    setStatus(QString());
}

void ReportViewer::generate(const ProgressCallback& progress)
{
    if (!m_report || m_generating)
        return;
    resetFind();
    m_page = 0;
    m_view->dropAhead();
    m_document = std::make_unique<ReportDocument>(*m_report);
    m_generating = true;
    if (!m_busyCursor) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_busyCursor = true;
    }
    setStatus(QStringLiteral("Gerando o relatório..."));
    try {
        m_document->start(progress, [this](std::unique_ptr<PageDisplayList> first) {
            m_view->paintAhead(std::move(first), m_document->fonts());
            // On the screen now, while the pages are counted: their count can follow.
            m_view->update();
        });
        m_document->ensurePage(0);
    } catch (...) {
        m_view->dropAhead();
        endGeneration();
        m_document.reset();
        setStatus(QString());
        throw;
    }
    showPage(0, true);
    if (m_document->isComplete())
        endGeneration();
    else
        m_timer->start();
    updateStatus();
}

void ReportViewer::resetFind()
{
    m_index.clear();
    m_matchPage = -1;
    m_pageMatches.clear();
    m_match = -1;
}

void ReportViewer::generateSome()
{
    if (!m_document) {
        endGeneration();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    try {
        // The clock is read after each batch of up to four pages, so a turn lays out at least one
        // batch and may run past the limit. When layoutMore() gives false the loop ends whatever
        // the time.
        while (m_document->layoutMore(4) && clock.elapsed() < kSliceMs) {
        }
    } catch (const std::exception& e) {
        // Running from the event loop: an exception must not cross it. The pages laid out so
        // far stay viewable; the error goes to whoever listens.
        endGeneration();
        const QString message = QString::fromUtf8(e.what());
        setStatus(QStringLiteral("Erro ao gerar o relatório: %1").arg(message));
        emit generationFailed(message);
        return;
    } catch (...) {
        endGeneration();
        setStatus(QStringLiteral("Erro ao gerar o relatório"));
        emit generationFailed(QString());
        return;
    }
    if (m_document->isComplete())
        endGeneration();
    updateStatus();
}

void ReportViewer::finishGeneration(const ProgressCallback& progress)
{
    if (!m_generating || !m_document)
        return;
    try {
        m_document->layoutAll(progress);
    } catch (...) {
        endGeneration();
        throw;
    }
    endGeneration();
    updateStatus();
}

void ReportViewer::endGeneration()
{
    const bool finished = m_generating && m_document && m_document->isComplete();
    m_generating = false;
    pauseBackgroundWork();
    if (finished)
        emit generationFinished();
}

void ReportViewer::resumeBackgroundWork()
{
    if (!m_generating)
        return;
    if (!m_busyCursor) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_busyCursor = true;
    }
    m_timer->start();
}

void ReportViewer::pauseBackgroundWork()
{
    m_timer->stop();
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
}

void ReportViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resumeBackgroundWork();
}

void ReportViewer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window is hidden by the window system and comes back with its pages counted;
    // a closed one may wait a while to be deleted, and must not lay out pages nobody sees.
    if (!event->spontaneous())
        pauseBackgroundWork();
}

int ReportViewer::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

bool ReportViewer::pageOnScreen() const
{
    return m_view->pageShown();
}

void ReportViewer::firstPage() { gotoPage(1); }
void ReportViewer::priorPage() { gotoPage(absolutePageNo() - 1); }
void ReportViewer::nextPage() { gotoPage(absolutePageNo() + 1); }

void ReportViewer::lastPage(const ProgressCallback& progress)
{
    if (!m_document)
        return;
    if (!m_document->pageCountKnown())
        finishGeneration(progress);
    gotoPage(m_document->pageCount());
}

void ReportViewer::gotoPage(int page)
{
    if (!m_document)
        return;
    // Pages count from 1 here and from 0 in the document. Zero and below go to the first page, and
    // a page past the end goes to the last: in a report of 5, page 9 asks for index 8, fails, and
    // shows index 4.
    int index = qMax(0, page - 1);
    if (!m_document->ensurePage(index))
        index = qMax(0, m_document->pagesLaidOut() - 1);
    // The layout just done may have reached the end of the report, which leaves the timer no work.
    if (m_document->isComplete() && m_generating)
        endGeneration();
    showPage(index);
}

void ReportViewer::showPage(int index, bool force)
{
    if (!m_document || m_document->pagesLaidOut() == 0)
        return;
    index = qBound(0, index, m_document->pagesLaidOut() - 1);
    // Asking for the page on show keeps its cached image and sends no signal.
    if (index == m_page && !force)
        return;
    m_page = index;
    m_view->invalidate();
    updateStatus();
    emit pageChanged(absolutePageNo());
}

void ReportViewer::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

void ReportViewer::updateStatus()
{
    if (!m_document || m_document->pagesLaidOut() == 0)
        return;
    if (m_generating) {
        // Names the page being worked on: with 7 laid out it shows 8.
        setStatus(QStringLiteral("Gerando página %1...").arg(m_document->pagesLaidOut() + 1));
        return;
    }
    setStatus(QStringLiteral("Página %1 de %2").arg(absolutePageNo()).arg(m_document->pageCount()));
}

double ReportViewer::pixelsPerPoint() const
{
    // At 100 % on a 96 dpi screen this is 96 / 72 = 1.333, so a page 595 points wide takes 793
    // pixels.
    return zoomPercentage() / 100.0 * logicalDpiX() / 72.0;
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    updateGeometry();
}

void ReportViewer::setZoomPercentage(int percent)
{
    m_percent = qBound(1, percent, 1000);
    setZoomMode(ZoomMode::Percentage);
}

void ReportViewer::zoomStep(int steps)
{
    const int now = zoomPercentage();
    int next = now;
    if (steps > 0) {
        for (int z : kWheelZooms)
            if (z > now) {
                next = z;
                break;
            }
    } else {
        for (auto it = std::rbegin(kWheelZooms); it != std::rend(kWheelZooms); ++it)
            if (*it < now) {
                next = *it;
                break;
            }
    }
    if (next == now && m_zoomMode == ZoomMode::Percentage)
        return;
    // The same place of the page stays in view, as near as the new size allows.
    QScrollBar* bars[] = {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()};
    double at[2];
    for (int i = 0; i < 2; ++i)
        at[i] = (bars[i]->value() + bars[i]->pageStep() / 2.0)
            / qMax(1, bars[i]->maximum() + bars[i]->pageStep());
    setZoomPercentage(next);
    for (int i = 0; i < 2; ++i)
        bars[i]->setValue(
            int(at[i] * (bars[i]->maximum() + bars[i]->pageStep()) - bars[i]->pageStep() / 2.0));
    emit zoomChanged(zoomPercentage());
}

bool ReportViewer::wheelTurn(QWheelEvent* wheel)
{
    const int delta = wheel->angleDelta().y();
    if (delta == 0)
        return false;
    if (wheel->modifiers() & Qt::ControlModifier) {
        zoomStep(delta > 0 ? 1 : -1);
        return true;
    }
    // At the end of a page the wheel goes on into the next one, as the keys do.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (delta < 0 && bar->value() >= bar->maximum() && absolutePageNo() < pageCount()) {
        nextPage();
        bar->setValue(0);
        return true;
    }
    if (delta > 0 && bar->value() <= 0 && absolutePageNo() > 1) {
        priorPage();
        bar->setValue(bar->maximum());
        return true;
    }
    return false;
}

int ReportViewer::zoomPercentage() const
{
    if (m_zoomMode == ZoomMode::Percentage)
        return m_percent;
    const QSizeF paper = m_report ? QSizeF(pointsFromMicro(m_report->pageWidth()), pointsFromMicro(m_report->pageHeight()))
                                  : QSizeF(595, 842);
    const double actual = logicalDpiX() / 72.0; // pixels per point at 100 %
    // The viewport as large as the scroll area allows, whichever bars show now: fitting to the
    // current viewport would change the fit each time a bar comes or goes. Page width keeps
    // room for the vertical bar a page taller than the window needs.
    const QSize viewport = m_scroll->maximumViewportSize();
    const int barWidth = m_scroll->verticalScrollBar()->sizeHint().width();
    const double width = qMax(1, viewport.width() - 2 * kSpace - (m_zoomMode == ZoomMode::PageWidth ? barWidth : 0));
    const double height = qMax(1, viewport.height() - 2 * kSpace);
    // With a viewport 1000 wide, a bar of 16 and page-width zoom, 1000 - 60 - 16 = 924 pixels
    // remain. At 96 dpi a 595-point page is 793.3 wide, so the fit is 1.164 and the result 116 %.
    double fit = width / (paper.width() * actual);
    if (m_zoomMode == ZoomMode::WholePage)
        fit = qMin(fit, height / (paper.height() * actual));
    // Cut down rather than rounded, so the page does not outgrow the room measured for it.
    return qMax(1, int(fit * 100));
}

void ReportViewer::updateGeometry()
{
    const QSizeF paper = m_report ? QSizeF(pointsFromMicro(m_report->pageWidth()), pointsFromMicro(m_report->pageHeight()))
                                  : QSizeF(595, 842);
    const QSize size = (paper * pixelsPerPoint()).toSize() + QSize(2 * kSpace, 2 * kSpace);
    if (m_view->size() != size)
        m_view->resize(size);
    // Done even when the size is unchanged, because the paper or the scale behind the cached image
    // may differ.
    m_view->invalidate();
    // One scroll step is 12 points on the page, 16 pixels at 100 % and 96 dpi, so it grows with
    // the zoom.
    const int line = qMax(1, int(pixelsPerPoint() * 12));
    m_scroll->verticalScrollBar()->setSingleStep(line);
    m_scroll->horizontalScrollBar()->setSingleStep(line);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // While the viewer is hidden the scroll area takes this size without its resize event,
    // which comes when it is shown; the fit zooms follow that event (eventFilter).
    m_scroll->setGeometry(rect());
}

bool ReportViewer::print(const PrintJob& job)
{
    if (m_generating || !m_document)
        return false;
    const std::unique_ptr<QPrinter> printer = choosePrinter(*m_document, this, absolutePageNo());
    const bool printed = printer != nullptr;
    if (printer) {
        if (job)
            job(*m_document, *printer);
        else
            printDocument(*m_document, *printer);
    }
    // Back to the screen: the same pages, the same place.
    m_view->invalidate();
    updateStatus();
    return printed;
}

void ReportViewer::prepareFind(const ProgressCallback& progress)
{
    if (!m_document || m_index.isBuilt())
        return;
    finishGeneration(progress);
    m_index.build(*m_document, progress);
}

std::vector<int> ReportViewer::runsMatching(int page)
{
    if (!m_findKey.isEmpty())
        return m_index.runsHolding(page, m_findKey);
    // A text the index cannot hold (a character beyond Latin-1): compared run by run.
    std::vector<int> runs;
    const PageDisplayList& list = m_document->page(page);
    for (size_t r = 0; r < list.texts.size(); ++r)
        if (list.text(list.texts[r]).contains(m_findText, Qt::CaseInsensitive))
            runs.push_back(int(r));
    return runs;
}

bool ReportViewer::pageMatches(int page)
{
    return m_findKey.isEmpty() ? !runsMatching(page).empty() : m_index.pageHolds(page, m_findKey);
}

bool ReportViewer::findText(const QString& text)
{
    m_findText = text;
    m_findKey = PageTextIndex::key(text);
    m_matchPage = -1;
    m_pageMatches.clear();
    m_match = -1;
    if (!m_document || text.isEmpty()) {
        m_view->update();
        return false;
    }
    prepareFind();
    // Only the pages up to the first match are looked at: a keystroke costs what it takes to
    // get there, not a search of every page.
    return gotoMatchFrom(m_page, 1);
}

bool ReportViewer::gotoMatchFrom(int page, int step)
{
    const int pages = m_index.pageCount();
    for (int i = 0; i < pages; ++i) {
        const int p = ((page + step * i) % pages + pages) % pages;
        if (!pageMatches(p))
            continue;
        m_matchPage = p;
        m_pageMatches = runsMatching(p);
        m_match = step > 0 ? 0 : int(m_pageMatches.size()) - 1;
        showPage(p);
        m_view->update();
        return true;
    }
    m_view->update();
    return false;
}

int ReportViewer::matchCount()
{
    if (!m_document || m_findText.isEmpty() || !m_index.isBuilt())
        return 0;
    if (!m_findKey.isEmpty())
        return m_index.countRunsHolding(m_findKey);
    int count = 0;
    for (int p = 0; p < m_index.pageCount(); ++p)
        count += int(runsMatching(p).size());
    return count;
}

bool ReportViewer::findNext()
{
    return stepMatch(1);
}

bool ReportViewer::findPrevious()
{
    return stepMatch(-1);
}

bool ReportViewer::stepMatch(int step)
{
    if (m_matchPage < 0)
        return false;
    const int next = m_match + step;
    if (next >= 0 && next < int(m_pageMatches.size())) {
        m_match = next;
        showPage(m_matchPage);
        m_view->update();
        return true;
    }
    // Round the report: the page after (or before) this one, this one last of all.
    return gotoMatchFrom(m_matchPage + step, step);
}

int ReportViewer::verticalPosition() const { return m_scroll->verticalScrollBar()->value(); }
void ReportViewer::setVerticalPosition(int value) { m_scroll->verticalScrollBar()->setValue(value); }
int ReportViewer::horizontalPosition() const { return m_scroll->horizontalScrollBar()->value(); }
void ReportViewer::setHorizontalPosition(int value) { m_scroll->horizontalScrollBar()->setValue(value); }

int ReportViewer::verticalRange() const
{
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // A bar's maximum is its last scroll position, not the content's length. Content 1200 high in
    // a view of 500 has maximum 700 and page step 500, which add up to 1200.
    return bar->maximum() + bar->pageStep();
}

int ReportViewer::verticalLineStep() const { return m_scroll->verticalScrollBar()->singleStep(); }
int ReportViewer::horizontalLineStep() const { return m_scroll->horizontalScrollBar()->singleStep(); }
int ReportViewer::visibleHeight() const { return m_scroll->viewport()->height(); }

bool ReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel)
        return wheelTurn(static_cast<QWheelEvent*>(event));
    if (watched == m_scroll && event->type() == QEvent::Resize) {
        if (m_zoomMode != ZoomMode::Percentage)
            updateGeometry();
        return false;
    }
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QScrollBar* bar = m_scroll->verticalScrollBar();
        const bool ctrlOnly = key->modifiers() == Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_PageDown:
            if (bar->value() >= bar->maximum() && absolutePageNo() < pageCount()) {
                nextPage();
                bar->setValue(0);
                return true;
            }
            break;
        case Qt::Key_PageUp:
            if (bar->value() <= 0 && absolutePageNo() > 1) {
                priorPage();
                bar->setValue(bar->maximum());
                return true;
            }
            break;
        case Qt::Key_Home:
            if (ctrlOnly)
                firstPage();
            else
                bar->setValue(0);
            return true;
        case Qt::Key_End:
            if (ctrlOnly)
                lastPage();
            else
                bar->setValue(bar->maximum());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace r14::report
