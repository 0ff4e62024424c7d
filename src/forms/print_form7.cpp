#include "forms/print_form7.h"

#include "forms/error_display.h"
#include "forms/preview7.h"
#include "forms/toolbar_icons.h"
#include "forms/toolbar_look.h"

#include "ui_print_form7.h"

#include <QApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>

namespace r14::forms {

QPointer<TCF_Preview7> CF_Preview7;

namespace {

// Sets a flag for as long as it lives, clearing it on every way out.
class FlagScope
{
public:
    explicit FlagScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent)
    : TCF_Global_Form7(parent)
    , ui(std::make_unique<Ui::TCF_Print_Form7>())
{
    // The .ui holds only this class's own components; they move into the inherited tool bar
    // and pop-up menu at the positions the .ui gives them.
    QWidget holder;
    ui->setupUi(&holder);
    setWindowTitle(holder.windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);

    for (QWidget* part : {static_cast<QWidget*>(ui->B_Visualiza), static_cast<QWidget*>(ui->B_Imprime),
                          static_cast<QWidget*>(ui->Template_Separator2),
                          static_cast<QWidget*>(ui->B_Sair)}) {
        const QRect geometry = part->geometry();
        part->setParent(ToolBar1());
        part->setGeometry(geometry);
        part->show();
    }
    // The glyphs of the preview's commands of the same names, so the two windows speak alike.
    ui->B_Visualiza->setIcon(previewIcon());
    ui->B_Imprime->setIcon(printerIcon());
    ui->B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    applyToolBarLook(ToolBar1());

    FPrint_PopupMenu = new QMenu(this);
    FPrint_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    for (QAction* item : {ui->Visualiza1, ui->Imprime1, ui->Sair1})
        item->setParent(FPrint_PopupMenu);
    FPrint_PopupMenu->addAction(ui->Visualiza1);
    FPrint_PopupMenu->addAction(ui->Imprime1);
    FPrint_PopupMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    FPrint_PopupMenu->addAction(ui->Sair1);

    FVisualizaOnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    FImprimeOnClick = [this](QObject* Sender) { B_ImprimeClick(Sender); };

    // A button passes itself as the sender, as the handlers expect.
    connect(ui->B_Visualiza, &QAbstractButton::clicked, this, [this] {
        EnsureCreated();
        if (FVisualizaOnClick)
            FVisualizaOnClick(ui->B_Visualiza);
    });
    connect(ui->B_Imprime, &QAbstractButton::clicked, this, [this] {
        EnsureCreated();
        if (FImprimeOnClick)
            FImprimeOnClick(ui->B_Imprime);
    });
    connect(ui->B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(ui->B_Sair); });
    connect(ui->Visualiza1, &QAction::triggered, this, [this] { Visualiza1Click(ui->Visualiza1); });
    connect(ui->Imprime1, &QAction::triggered, this, [this] { Imprime1Click(ui->Imprime1); });
    connect(ui->Sair1, &QAction::triggered, this, [this] { Sair1Click(ui->Sair1); });
}

TCF_Print_Form7::~TCF_Print_Form7() = default;

QToolButton* TCF_Print_Form7::B_Visualiza() const
{
    return ui->B_Visualiza;
}

QToolButton* TCF_Print_Form7::B_Imprime() const
{
    return ui->B_Imprime;
}

QToolButton* TCF_Print_Form7::B_Sair() const
{
    return ui->B_Sair;
}

QAction* TCF_Print_Form7::Visualiza1() const
{
    return ui->Visualiza1;
}

QAction* TCF_Print_Form7::Imprime1() const
{
    return ui->Imprime1;
}

QAction* TCF_Print_Form7::Sair1() const
{
    return ui->Sair1;
}

QPrintDialog* TCF_Print_Form7::PrintDialog1()
{
    if (!FPrintDialog1) {
        if (!FPrinter)
            FPrinter = std::make_unique<QPrinter>();
        FPrintDialog1 = new QPrintDialog(FPrinter.get(), this);
        FPrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
        FPrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return FPrintDialog1;
}

void TCF_Print_Form7::AssignPrint_PopupMenu(QWidget* control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, FPrint_PopupMenu,
            [this, control](const QPoint& at) { FPrint_PopupMenu->popup(control->mapToGlobal(at)); });
    for (QAction* item : FPrint_PopupMenu->actions()) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        control->addAction(item);
    }
}

void TCF_Print_Form7::ToolButton6Click(QObject* /*Sender*/)
{
    close();
}

void TCF_Print_Form7::B_ConfiguraClick(QObject* /*Sender*/)
{
    PrintDialog1()->exec();
}

void TCF_Print_Form7::B_SairClick(QObject* /*Sender*/)
{
    close();
}

void TCF_Print_Form7::B_VisualizaClick(QObject* /*Sender*/)
{
}

void TCF_Print_Form7::B_ImprimeClick(QObject* /*Sender*/)
{
}

// The menu clicks the button, so the command, its guard and its sender are the button's.
void TCF_Print_Form7::Visualiza1Click(QObject* /*Sender*/)
{
    ui->B_Visualiza->click();
}

void TCF_Print_Form7::Imprime1Click(QObject* /*Sender*/)
{
    ui->B_Imprime->click();
}

void TCF_Print_Form7::Sair1Click(QObject* /*Sender*/)
{
    ui->B_Sair->click();
}

void TCF_Print_Form7::Preview(QObject* /*Sender*/, r14::report::Report* Report,
                              const std::function<void(TCF_Preview7&)>& prepare)
{
    // The window lives for this call only; it goes once pending events that may still
    // address it have been handled, however Execute ends.
    const auto release = [](TCF_Preview7* window) {
        if (window)
            window->deleteLater();
        CF_Preview7 = nullptr;
    };
    const std::unique_ptr<TCF_Preview7, decltype(release)> window(new TCF_Preview7(this), release);
    CF_Preview7 = window.get();
    if (prepare)
        prepare(*window);
    window->Execute(Report);
}

void TCF_Print_Form7::BindVisualiza(TNotifyEvent handler)
{
    if (!FCreated)
        FVisualizaOnClick = std::move(handler);
}

void TCF_Print_Form7::BindImprime(TNotifyEvent handler)
{
    if (!FCreated)
        FImprimeOnClick = std::move(handler);
}

void TCF_Print_Form7::showEvent(QShowEvent* event)
{
    EnsureCreated();
    TCF_Global_Form7::showEvent(event);
}

void TCF_Print_Form7::EnsureCreated()
{
    if (FCreated)
        return;
    FCreated = true;
    FormCreate(this);
}

void TCF_Print_Form7::FormCreate(QObject* /*Sender*/)
{
    EventoVisualizaFilho = std::move(FVisualizaOnClick);
    EventoImprimeFilho = std::move(FImprimeOnClick);
    FVisualizaOnClick = [this](QObject* Sender) { ExecutaVisualiza(Sender); };
    FImprimeOnClick = [this](QObject* Sender) { ExecutaImprime(Sender); };
    BotaoClicado = false;
}

void TCF_Print_Form7::ExecutaVisualiza(QObject* Sender)
{
    Executa(EventoVisualizaFilho, Sender);
}

void TCF_Print_Form7::ExecutaImprime(QObject* Sender)
{
    Executa(EventoImprimeFilho, Sender);
}

void TCF_Print_Form7::Executa(const TNotifyEvent& handler, QObject* Sender)
{
    // The field being edited gives up the focus first, so its exit handling (commit and
    // validation of its value) has run before the report reads it.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
    // A command arriving while one runs (nested event processing during a report) is dropped.
    if (BotaoClicado)
        return;
    try {
        const FlagScope running(BotaoClicado);
        if (handler)
            handler(Sender);
    } catch (...) {
        // The guard is released by now; the error goes on to the application's display.
        showCurrentException(this);
    }
}

} // namespace r14::forms
