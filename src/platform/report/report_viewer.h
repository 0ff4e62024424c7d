#pragma once
// On-screen viewer of a report: shows one page at a time, painted from its display list at the
// chosen zoom inside a scroll area.
//
// Supports: assigning a report; generating its pages into the viewer (page 1 shows as soon as it
// is laid out, the rest follows from the event loop with a busy cursor and a status text);
// first, prior, next, last page and going to page k; zoom to the whole page, the page width or
// a percentage (100 is actual size on the screen), the fit zooms following every size the
// viewer gets (also the first, when a report was assigned while it was hidden); printing
// through the print dialog (ignored while pages are being generated); finding text across all
// pages with the match highlighted; keyboard reading across pages (Page Down at the bottom of a
// page turns to the next one, Page Up at the top to the previous one's bottom), and so does the
// mouse wheel at the end of a page; Ctrl+wheel zooms in steps from 10 % to 400 %. Signals
// pageChanged, statusChanged and zoomChanged (the wheel's zooms).
// Hidden (its window closed, not minimised), the viewer lays out nothing in the background and
// gives the busy cursor back; shown again, it goes on where it stopped.
// Only the current page is rendered, once per page and zoom, so scrolling a 1,000-page report
// costs the same as scrolling a short one.

#include "platform/report/page_text_index.h"
#include "platform/report/report_document.h"

#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;
class QScrollBar;
class QPrinter;
class QTimer;
class QWheelEvent;

namespace r14::report {

class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Not owned; the report must outlive its use here. Drops any pages already generated.
    void setReport(Report* report);
    Report* report() const { return m_report; }
    ReportDocument* document() const { return m_document.get(); }

    // Produces the report's pages into the viewer: counts them when the report prints the
    // count (with `progress`) and shows page 1; the rest follows from the event loop. Page 1
    // is on the screen before the count, without its page numbers, which follow with it. Handler
    // and data errors, and what `progress` throws, pass through.
    void generate(const ProgressCallback& progress = {});
    // Whether a page of the last generation was painted on the screen.
    bool pageOnScreen() const;
    bool isGenerating() const { return m_generating; }
    // Runs the rest of the generation now (tests, printing, finding).
    void finishGeneration(const ProgressCallback& progress = {});

    void firstPage();
    void priorPage();
    void nextPage();
    // Lays out up to the last page when the count is not known yet, with `progress`.
    void lastPage(const ProgressCallback& progress = {});
    // 1-based; clamped to the existing pages.
    void gotoPage(int page);
    int absolutePageNo() const { return m_page + 1; }
    int pageCount() const;

    QString status() const { return m_status; }

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // Sets percentage mode.
    void setZoomPercentage(int percent);
    // The percentage in effect, whatever the mode.
    int zoomPercentage() const;
    // The next zoom of the wheel's steps up (steps > 0) or down, keeping the place in view.
    void zoomStep(int steps);

    // Prints through the print dialog (which offers the page on screen alone too), then shows
    // the screen again; false when ignored (still generating, nothing generated) or cancelled.
    // `job`, when given, prints on the chosen printer in place of printDocument (e.g. with
    // progress feedback).
    using PrintJob = std::function<void(ReportDocument& document, QPrinter& printer)>;
    bool print(const PrintJob& job = {});

    // Finds text (case-insensitive) across every page; shows the first match from the current
    // page on (round to the first page) and highlights every match of the page shown. The first
    // search of a production lays out every page and keeps their texts (PageTextIndex); later
    // ones read only the pages up to their match.
    bool findText(const QString& text);
    // The next and the previous match, round from the last to the first and back.
    bool findNext();
    bool findPrevious();
    // The runs holding the text on every page (reads them all).
    int matchCount();
    // The work of the first search, done ahead (e.g. with progress feedback); once a production.
    void prepareFind(const ProgressCallback& progress = {});
    bool isFindPrepared() const { return m_index.isBuilt(); }
    // Whether the last search found something to step from.
    bool hasMatch() const { return m_matchPage >= 0; }

    QScrollArea* scrollArea() const { return m_scroll; }
    int verticalPosition() const;
    void setVerticalPosition(int value);
    int horizontalPosition() const;
    void setHorizontalPosition(int value);
    // Content height: the scroll bar's maximum plus its page step.
    int verticalRange() const;
    int verticalLineStep() const;
    int horizontalLineStep() const;
    int visibleHeight() const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString& status);
    void zoomChanged(int percent);
    // Every page is laid out: the document's outline is complete.
    void generationFinished();
    // A handler or data error while the rest of the pages were laid out in the background
    // (errors while laying out page 1 are thrown by generate()).
    void generationFailed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool stepMatch(int step);
    void resetFind();
    // Shows the first match from `page` on in the direction of `step`, round the report.
    bool gotoMatchFrom(int page, int step);
    std::vector<int> runsMatching(int page);
    bool pageMatches(int page);
    // Whether the wheel turned a page or zoomed; else the scroll area scrolls.
    bool wheelTurn(QWheelEvent* wheel);
    class PageView;

    void generateSome();
    void showPage(int index, bool force = false);
    void setStatus(const QString& status);
    void updateStatus();
    void updateGeometry();
    double pixelsPerPoint() const;
    void endGeneration();
    // The background work of a generation in progress: its timer and its busy cursor.
    void resumeBackgroundWork();
    void pauseBackgroundWork();

    Report* m_report = nullptr;
    std::unique_ptr<ReportDocument> m_document;
    QScrollArea* m_scroll;
    PageView* m_view;
    QTimer* m_timer;
    int m_page = 0;
    bool m_generating = false;
    bool m_busyCursor = false;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_percent = 100;
    QString m_status;
    QString m_findText;
    QByteArray m_findKey;
    PageTextIndex m_index;
    int m_matchPage = -1;           // the page of the current match, -1 for none
    std::vector<int> m_pageMatches; // the runs of that page that match
    int m_match = -1;               // the current one among them
};

} // namespace r14::report
