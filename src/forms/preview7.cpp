#include "forms/preview7.h"

#include "forms/error_display.h"
#include "forms/long_work.h"
#include "forms/num_edit.h"
#include "forms/pdf_save_command.h"
#include "forms/preview_find_bar.h"
#include "forms/preview_outline.h"
#include "forms/silent_abort.h"
#include "forms/toolbar_icons.h"
#include "forms/toolbar_look.h"
#include "platform/report/report.h"
#include "platform/report/report_output.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/combo_width.h"

#include "ui_preview7.h"

#include <QAction>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace r14::forms {

namespace {

// A text that does not read as a whole number.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString& text)
        : std::runtime_error(
              QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString())
    {
    }
};

// The page box's value as a page number. Any whole number goes to a page (beyond the last,
// the last); a fraction (a pasted "1,5") is refused rather than rounded, in the words the
// user reads it with.
int wholeNumber(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value)
        throw ConversionError(QLocale().toString(value, 'f', QLocale::FloatingPointShortest));
    return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

constexpr int kPageScrollSteps = 10;

} // namespace

TCF_Preview7::TCF_Preview7(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TCF_Preview7>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);

    ui->SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    ui->SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    ui->SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    ui->SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    ui->B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Themes differ from desktop to desktop: the printer is drawn by us, so it is always there.
    ui->B_Imprime->setIcon(printerIcon());
    ui->B_PDF->setIcon(pdfIcon());
    applyToolBarLook(ui->ToolBar1);

    TNumEdit* page = ui->NumEdit1;
    page->SetAlignment(Qt::AlignHCenter);
    page->SetDecimals(0);
    page->SetShowSeparator(true);
    page->SetValue(1);
    page->installEventFilter(this);

    ui->ppViewer1->setZoomMode(r14::report::ReportViewer::ZoomMode::PageWidth);
    // The zoom group is placed by hand: it grows with its list.
    const int grow = r14::widgets::fitToLongestEntry(ui->AdrockComboBox1);
    ui->Panel3->resize(ui->Panel3->width() + grow, ui->Panel3->height());
    ui->Panel4->resize(ui->Panel4->width() + grow, ui->Panel4->height());

    // The report's groups in a side panel beside the pages, once every page is laid out.
    FOutline = new PreviewOutline(this);
    auto* pages = new QSplitter(Qt::Horizontal, this);
    pages->setObjectName(QStringLiteral("PaginasSplitter"));
    const int viewerAt = ui->PreviewLayout->indexOf(ui->ppViewer1);
    ui->PreviewLayout->removeWidget(ui->ppViewer1);
    pages->addWidget(FOutline);
    pages->addWidget(ui->ppViewer1);
    pages->setStretchFactor(1, 1);
    pages->setSizes({180, 1000});
    ui->PreviewLayout->insertWidget(viewerAt, pages, 1);
    connect(ui->ppViewer1, &r14::report::ReportViewer::generationFinished, this,
            [this] { FOutline->fill(ui->ppViewer1->document()->outline()); });
    connect(FOutline, &PreviewOutline::pageChosen, this, [this](int page) {
        runCommand(this, [this, page] { ui->ppViewer1->gotoPage(page); });
    });

    // Finding text across the pages: a bar above the status line, hidden until asked for.
    FFindBar = new PreviewFindBar(ui->ppViewer1, this);
    FFindBar->hide();
    ui->PreviewLayout->insertWidget(ui->PreviewLayout->indexOf(ui->Panel1), FFindBar);
    connect(FFindBar, &PreviewFindBar::closedByKey, this,
            [this] { ui->NumEdit1->setFocus(Qt::OtherFocusReason); });
    FLocalizar1 = new QAction(QStringLiteral("Localizar ..."), this);
    FLocalizar1->setObjectName(QStringLiteral("Localizar1"));
    FLocalizar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(FLocalizar1, &QAction::triggered, this, [this] { FFindBar->open(); });
    FLocalizarProxima1 = new QAction(QStringLiteral("Localizar próxima"), this);
    FLocalizarProxima1->setObjectName(QStringLiteral("LocalizarProxima1"));
    FLocalizarProxima1->setShortcut(QKeySequence(Qt::Key_F3));
    connect(FLocalizarProxima1, &QAction::triggered, this, [this] { FFindBar->findNext(); });

    FPopupMenu1 = new QMenu(this);
    FPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    FPopupMenu1->addAction(ui->Imprime1);
    FPopupMenu1->addAction(ui->Exporta1);
    FPopupMenu1->addAction(ui->PDF1);
    FPopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    FPopupMenu1->addAction(ui->Irparapgina1);
    FPopupMenu1->addAction(FLocalizar1);
    FPopupMenu1->addAction(FLocalizarProxima1);
    FPopupMenu1->addAction(ui->Zoom1);
    FPopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    FPopupMenu1->addAction(ui->Sair1);
    // The window's own menu: its shortcuts work from every control of the window.
    addActions({ui->Imprime1, ui->Irparapgina1, FLocalizar1, FLocalizarProxima1, ui->Zoom1, ui->Sair1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FPopupMenu1->popup(mapToGlobal(at)); });

    connect(ui->B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(ui->B_Sair); });
    connect(ui->B_Imprime, &QAbstractButton::clicked, this, [this] { B_ImprimeClick(ui->B_Imprime); });
    connect(ui->B_Exporta, &QAbstractButton::clicked, this, [this] { B_ExportaClick(ui->B_Exporta); });
    connect(ui->B_PDF, &QAbstractButton::clicked, this, [this] { B_PDFClick(ui->B_PDF); });
    // The menu runs what the buttons run; their Alt shortcuts stay the buttons' own.
    connect(ui->Exporta1, &QAction::triggered, this, [this] { B_ExportaClick(ui->Exporta1); });
    connect(ui->PDF1, &QAction::triggered, this, [this] { B_PDFClick(ui->PDF1); });
    connect(ui->SpeedButton3, &QAbstractButton::clicked, this, [this] { SpeedButton3Click(ui->SpeedButton3); });
    connect(ui->SpeedButton4, &QAbstractButton::clicked, this, [this] { SpeedButton4Click(ui->SpeedButton4); });
    connect(ui->SpeedButton5, &QAbstractButton::clicked, this, [this] { SpeedButton5Click(ui->SpeedButton5); });
    connect(ui->SpeedButton6, &QAbstractButton::clicked, this, [this] { SpeedButton6Click(ui->SpeedButton6); });
    connect(page, &TNumEdit::OnEnter, this, [this] { NumEdit1Enter(ui->NumEdit1); });
    connect(page, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(ui->NumEdit1); });
    connect(ui->AdrockComboBox1, &QComboBox::activated, this,
            [this] { AdrockComboBox1Change(ui->AdrockComboBox1); });
    connect(ui->ppViewer1, &r14::report::ReportViewer::pageChanged, this,
            [this] { ppViewer1PageChange(ui->ppViewer1); });
    // The list shows a zoom of the wheel when it has that entry, and nothing it does not hold.
    connect(ui->ppViewer1, &r14::report::ReportViewer::zoomChanged, this, [this](int percent) {
        ui->AdrockComboBox1->setCurrentIndex(
            ui->AdrockComboBox1->findText(QStringLiteral("%1%").arg(percent)));
    });
    connect(ui->ppViewer1, &r14::report::ReportViewer::statusChanged, this,
            [this] { ppViewer1StatusChange(ui->ppViewer1); });
    // Pages laid out in the background fail outside any command: show the error all the same.
    connect(ui->ppViewer1, &r14::report::ReportViewer::generationFailed, this,
            [this](const QString& message) { showError(this, message); });
    connect(ui->Imprime1, &QAction::triggered, this, [this] { Imprime1Click(ui->Imprime1); });
    connect(ui->Irparapgina1, &QAction::triggered, this, [this] { Irparapgina1Click(ui->Irparapgina1); });
    connect(ui->Zoom1, &QAction::triggered, this, [this] { Zoom1Click(ui->Zoom1); });
    connect(ui->Sair1, &QAction::triggered, this, [this] { Sair1Click(ui->Sair1); });
    PlaceToolBar();
}

TCF_Preview7::~TCF_Preview7() = default;

r14::report::ReportViewer* TCF_Preview7::ppViewer1() const { return ui->ppViewer1; }
TNumEdit* TCF_Preview7::NumEdit1() const { return ui->NumEdit1; }
QComboBox* TCF_Preview7::AdrockComboBox1() const { return ui->AdrockComboBox1; }
QLabel* TCF_Preview7::L_Status() const { return ui->L_Status; }
QToolButton* TCF_Preview7::B_Sair() const { return ui->B_Sair; }
QToolButton* TCF_Preview7::B_Imprime() const { return ui->B_Imprime; }
QToolButton* TCF_Preview7::B_Exporta() const { return ui->B_Exporta; }
QToolButton* TCF_Preview7::B_PDF() const
{
    return ui->B_PDF;
}
QAction* TCF_Preview7::Exporta1() const
{
    return ui->Exporta1;
}
QAction* TCF_Preview7::PDF1() const
{
    return ui->PDF1;
}

void TCF_Preview7::setExportCommand(const QString& caption, const QString& toolTip,
                                    std::function<void(QWidget* parent)> command)
{
    FExportCommand = std::move(command);
    ui->B_Exporta->setText(caption);
    ui->B_Exporta->setToolTip(toolTip);
    ui->B_Exporta->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->B_Exporta->setVisible(bool(FExportCommand));
    ui->Exporta1->setText(caption);
    ui->Exporta1->setVisible(bool(FExportCommand));
    PlaceToolBar();
}

void TCF_Preview7::PlaceToolBar()
{
    int x = ui->B_Imprime->geometry().right() + 1;
    for (QToolButton* command : {ui->B_Exporta, ui->B_PDF}) {
        if (command->isHidden())
            continue;
        command->move(x, command->y());
        x += command->width();
    }
    ui->ToolButton7->move(x, ui->ToolButton7->y());
    ui->Panel4->move(x + ui->ToolButton7->width(), ui->Panel4->y());
}

QString TCF_Preview7::pdfFileName() const
{
    if (!FPdfFileName.isEmpty())
        return FPdfFileName;
    const r14::report::Report* report = ui->ppViewer1->report();
    const QString name = report ? report->documentName() : QString();
    return (name.isEmpty() ? QStringLiteral("Relatorio") : name) + QStringLiteral(".pdf");
}

QToolButton* TCF_Preview7::SpeedButton3() const { return ui->SpeedButton3; }
QToolButton* TCF_Preview7::SpeedButton4() const { return ui->SpeedButton4; }
QToolButton* TCF_Preview7::SpeedButton5() const { return ui->SpeedButton5; }
QToolButton* TCF_Preview7::SpeedButton6() const { return ui->SpeedButton6; }
PreviewFindBar* TCF_Preview7::FindBar() const { return FFindBar; }
PreviewOutline* TCF_Preview7::Indice() const
{
    return FOutline;
}

void TCF_Preview7::Execute(r14::report::Report* Report)
{
    ui->ppViewer1->setReport(Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

void TCF_Preview7::FormShow(QObject* /*Sender*/)
{
    FExecuted = false;
    ui->AdrockComboBox1->setCurrentIndex(0); // "Largura da Página"
    // The list changes the viewer only when picked from: bring the viewer back with it. A fit
    // zoom follows the size the window is shown at by itself.
    AdrockComboBox1ApplyZoom();
    // The page box is the first control: taking the focus there generates the pages.
    ui->NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::NumEdit1Enter(QObject* /*Sender*/)
{
    if (FExecuted)
        return;
    bool cancelled = false;
    runCommand(this, [this, &cancelled] {
        try {
            LongWork work(this, QStringLiteral("Contando as páginas..."));
            ui->ppViewer1->generate(work.progress());
        } catch (const SilentAbort&) {
            cancelled = true;
            throw;
        }
        FExecuted = true;
    });
    // Cancelled before the first page: there is nothing to look at, the preview goes.
    if (cancelled)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void TCF_Preview7::NumEdit1Exit(QObject* /*Sender*/)
{
    runCommand(this, [this] { ui->ppViewer1->gotoPage(wholeNumber(ui->NumEdit1->Value())); });
    // A jump that stays on the page (past the last one from the last) changes no page: the
    // box must still show where the viewer is.
    ppViewer1PageChange(ui->ppViewer1);
}

void TCF_Preview7::ppViewer1PageChange(QObject* /*Sender*/)
{
    ui->NumEdit1->SetValue(ui->ppViewer1->absolutePageNo());
}

void TCF_Preview7::ppViewer1StatusChange(QObject* /*Sender*/)
{
    ui->L_Status->setText(ui->ppViewer1->status());
}

void TCF_Preview7::SpeedButton3Click(QObject* /*Sender*/)
{
    runCommand(this, [this] { ui->ppViewer1->firstPage(); });
}

void TCF_Preview7::SpeedButton4Click(QObject* /*Sender*/)
{
    runCommand(this, [this] { ui->ppViewer1->priorPage(); });
}

void TCF_Preview7::SpeedButton5Click(QObject* /*Sender*/)
{
    runCommand(this, [this] { ui->ppViewer1->nextPage(); });
}

void TCF_Preview7::SpeedButton6Click(QObject* /*Sender*/)
{
    runCommand(this, [this] { LastPage(); });
}

void TCF_Preview7::LastPage()
{
    // Pages not counted ahead are laid out up to the last one: feedback while that runs.
    LongWork work(this, QStringLiteral("Contando as páginas..."));
    ui->ppViewer1->lastPage(work.progress());
}

void TCF_Preview7::B_ImprimeClick(QObject* /*Sender*/)
{
    // The viewer itself ignores the command while it is still generating pages.
    runCommand(this, [this] {
        ui->ppViewer1->print([this](r14::report::ReportDocument& document, QPrinter& printer) {
            LongWork work(this, QStringLiteral("Imprimindo o relatório..."));
            r14::report::printDocument(document, printer, work.progress());
        });
    });
}

void TCF_Preview7::B_ExportaClick(QObject* /*Sender*/)
{
    if (FExportCommand)
        runCommand(this, [this] { FExportCommand(this); });
}

void TCF_Preview7::B_PDFClick(QObject* /*Sender*/)
{
    runCommand(this, [this] {
        r14::report::ReportDocument* document = ui->ppViewer1->document();
        if (!document || !FExecuted)
            return; // nothing on screen yet to write
        savePdf(*document, pdfFileName(), this);
    });
}

void TCF_Preview7::Imprime1Click(QObject* Sender)
{
    B_ImprimeClick(Sender);
}

void TCF_Preview7::B_SairClick(QObject* /*Sender*/)
{
    close();
}

void TCF_Preview7::Sair1Click(QObject* Sender)
{
    B_SairClick(Sender);
}

void TCF_Preview7::Irparapgina1Click(QObject* /*Sender*/)
{
    ui->NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Zoom1Click(QObject* /*Sender*/)
{
    ui->AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::AdrockComboBox1Change(QObject* /*Sender*/)
{
    AdrockComboBox1ApplyZoom();
    ui->NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::AdrockComboBox1ApplyZoom()
{
    using Zoom = r14::report::ReportViewer::ZoomMode;
    r14::report::ReportViewer* viewer = ui->ppViewer1;
    const QString entry = ui->AdrockComboBox1->currentText();
    if (entry == u"Largura da Página") {
        viewer->setZoomMode(Zoom::PageWidth);
    } else if (entry == u"Página Inteira") {
        viewer->setZoomMode(Zoom::WholePage);
    } else if (entry == u"Tamanho Normal") {
        viewer->setZoomPercentage(100);
    } else if (entry.endsWith(u'%')) {
        bool ok = false;
        const int percent = entry.chopped(1).toInt(&ok);
        if (ok && percent > 0)
            viewer->setZoomPercentage(percent);
    }
}

int TCF_Preview7::BottomPosition() const
{
    const r14::report::ReportViewer* viewer = ui->ppViewer1;
    return std::max(0, viewer->verticalRange() - viewer->visibleHeight());
}

bool TCF_Preview7::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->NumEdit1 && event->type() == QEvent::KeyPress)
        return NumEdit1KeyDown(watched, static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool TCF_Preview7::NumEdit1KeyDown(QObject* Sender, QKeyEvent* Key)
{
    r14::report::ReportViewer* viewer = ui->ppViewer1;
    const int vertical = viewer->verticalPosition();
    const int vStep = viewer->verticalLineStep();
    const int hStep = viewer->horizontalLineStep();
    const bool ctrlAlone = Key->modifiers() == Qt::ControlModifier;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        return true; // handled here, not a character for the box
    case Qt::Key_Down:
        viewer->setVerticalPosition(vertical + vStep);
        break;
    case Qt::Key_Up:
        viewer->setVerticalPosition(vertical - vStep);
        break;
    case Qt::Key_Right:
        viewer->setHorizontalPosition(viewer->horizontalPosition() + hStep);
        break;
    case Qt::Key_Left:
        viewer->setHorizontalPosition(viewer->horizontalPosition() - hStep);
        break;
    case Qt::Key_PageDown:
        if (vertical >= BottomPosition()) {
            // Turn to the next page at its top; on the last page there is none to turn to.
            const int before = viewer->absolutePageNo();
            runCommand(this, [viewer] { viewer->nextPage(); });
            if (viewer->absolutePageNo() != before)
                viewer->setVerticalPosition(0);
        } else {
            viewer->setVerticalPosition(vertical + kPageScrollSteps * vStep);
        }
        break;
    case Qt::Key_PageUp:
        if (vertical <= 0) {
            const int before = viewer->absolutePageNo();
            runCommand(this, [viewer] { viewer->priorPage(); });
            if (viewer->absolutePageNo() != before)
                viewer->setVerticalPosition(BottomPosition());
        } else {
            viewer->setVerticalPosition(vertical - kPageScrollSteps * vStep);
        }
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            runCommand(this, [viewer] { viewer->firstPage(); });
        else
            viewer->setVerticalPosition(0);
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            runCommand(this, [this] { LastPage(); });
        else
            viewer->setVerticalPosition(BottomPosition());
        break;
    default:
        break;
    }
    return false;
}

} // namespace r14::forms
