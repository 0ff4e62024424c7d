/*
 * Collects the report's filters in a window, runs the report through ShippingQuartersRun and sends
 * the result to an output handler, a preview or a printer. Showing the window sets the dates,
 * fills the lookups and restores remembered choices; leaving a code field refreshes its caption or
 * refuses the code. Exits of the numeric fields and lookup buttons pass through runFieldCommand,
 * while both report buttons share B_VisualizaClick. m_exitRefused links the two: a refused family
 * code sets it, and the lookup or report command that took the focus away stops on it.
 */
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"

#include "forms/error_display.h"
#include "forms/long_statements.h"
#include "forms/long_work.h"
#include "forms/preview7.h"
#include "forms/silent_abort.h"
#include "lookup/tf_pesquisaglobal7.h"
#include "lookup/tf_pesquisaglobal7report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_output.h"
#include "platform/widgets/typed_date_edit.h"
#include "reports/shipping_quarters/currency_edit.h"
#include "reports/shipping_quarters/export/pdf_file_name.h"
#include "reports/shipping_quarters/export/xlsx_save_command.h"
#include "reports/shipping_quarters/filter_captions.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/report_caption.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"
#include "session/global_library.h"
#include "session/library_error.h"
#include "session/shared_routines.h"
#include "ui_tf_rmapeamento_expedicao_quatos_v6.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// Resources of a static library are registered by name from outside any namespace.
static void initFormLookupResources()
{
    // Without this call the linker may drop the resource object of a static library, and
    // resourceText() would then find no statement to open.
    Q_INIT_RESOURCE(form_lookups);
}

namespace r14::shipping {

const QString TF_RMapeamentoExpedicaoQuatosV6::kFamilyNotFound = r14::shipping::kFamilyNotFound;
const QString TF_RMapeamentoExpedicaoQuatosV6::kQualificationNotFound =
    r14::shipping::kQualificationNotFound;
const QString TF_RMapeamentoExpedicaoQuatosV6::kOrderNotFound = r14::shipping::kOrderNotFound;
// Taken from stopMessage() so that the window and other callers of the run give the same words.
const QString TF_RMapeamentoExpedicaoQuatosV6::kSlaughterDatesBackwards =
    stopMessage(RunOutcome::SlaughterDatesReversed);

namespace {

// The lookup statements are built into the library (form_lookups.qrc).
QString resourceText(const QString& path)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    // The assertion stops a debug build on a wrong path; where assertions are compiled out, the
    // caller gets an empty statement instead.
    Q_ASSERT_X(opened, "resourceText", qPrintable(path));
    return opened ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

// Uses the session's shared connection; the other constructor takes any connection.
TF_RMapeamentoExpedicaoQuatosV6::TF_RMapeamentoExpedicaoQuatosV6(QWidget* parent)
    : TF_RMapeamentoExpedicaoQuatosV6(r14::session::globalLibrary().DBXConnection(), parent)
{
}

// The connection is kept by reference, here for the user name and in the run for the queries, so
// it must outlive the window.
TF_RMapeamentoExpedicaoQuatosV6::TF_RMapeamentoExpedicaoQuatosV6(r14::db::Connection& connection,
                                                                 QWidget* parent)
    : TCF_Print_Form7(parent)
    , ui(std::make_unique<Ui::TF_RMapeamentoExpedicaoQuatosV6>())
    , m_connection(connection)
    , m_run(std::make_unique<ShippingQuartersRun>(connection))
{
    // Needed before the first lookup, because the statements are read from the resources each time
    // a lookup opens.
    initFormLookupResources();
    setObjectName(QStringLiteral("F_RMapeamentoExpedicaoQuatosV6"));

    auto* filters = new QWidget(ClientArea());
    // The generated controls go on an inner widget, not on the form itself, so the base form keeps
    // its own layout and tool bar; title and size are therefore set by hand below.
    ui->setupUi(filters);
    // The button keeps the name the form has always given it; the code spells it in ASCII.
    ui->btnFamilia->setObjectName(QStringLiteral("btnFamília"));
    ClientArea()->layout()->addWidget(filters);
    setWindowTitle(kReportCaption);
    // The filters need their client area (543 x 406) below the tool bar; a larger font
    // may ask for more.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // expandedTo() takes the larger value of each dimension separately. With a tool bar 40 high
    // the size is 543 x 446; if the hint were 560 x 430, the window would become 560 x 446.
    setFixedSize(QSize(543, 406 + Panel_ToolBar()->sizeHint().height()).expandedTo(minimumSizeHint()));

    // Both report buttons run the one command; it tells them apart by the sender.
    BindVisualiza([this](QObject* Sender) { B_VisualizaClick(Sender); });
    BindImprime([this](QObject* Sender) { B_VisualizaClick(Sender); });

    // The ids 0 and 1 are what ordering() returns, what FormChoices stores and what filter() casts
    // to ShippingQuartersOrdering, so they must stay in step with that enum.
    m_ordering = new QButtonGroup(this);
    m_ordering->addButton(ui->rbOrdenacaoSequencia, 0);
    m_ordering->addButton(ui->rbOrdenacaoHorario, 1);

    // A new lookup button or code field needs both a connection here and a branch in
    // runFieldCommand(), which finds the handler by comparing the sender.
    connect(ui->btnFamilia, &QAbstractButton::clicked, this,
            [this] { runFieldCommand(ui->btnFamilia); });
    connect(ui->btnHabiitacao, &QAbstractButton::clicked, this,
            [this] { runFieldCommand(ui->btnHabiitacao); });
    connect(ui->SpeedButton1, &QAbstractButton::clicked, this,
            [this] { runFieldCommand(ui->SpeedButton1); });
    connect(ui->spbBuscaPedidos, &QAbstractButton::clicked, this,
            [this] { runFieldCommand(ui->spbBuscaPedidos); });
    // Each field is wired twice: OnExit runs its exit handler, and the event filter catches F3 and
    // notes whether Tab moved the focus before that handler runs.
    for (TCurrencyEdit* edit : {ui->edtFamilia, ui->edtHabilitacao, ui->edRomaneio, ui->edtPedido}) {
        connect(edit, &r14::forms::TNumEdit::OnExit, this, [this, edit] { runFieldCommand(edit); });
        edit->installEventFilter(this);
    }
    // This field has no OnExit connection; eventFilter() calls its exit handler on FocusOut.
    ui->EdtSIF->installEventFilter(this);
    // toggled also fires when code changes the box, so applyChoices() enables or greys the date
    // fields without doing it itself. It does not fire when the state stays the same, which is why
    // FormShow() sets the fields directly.
    connect(ui->cbFiltrarDataAbate, &QCheckBox::toggled, this,
            [this] { cbFiltrarDataAbateClick(ui->cbFiltrarDataAbate); });
    connect(ui->cbFiltrarDataCarregamento, &QCheckBox::toggled, this,
            [this] { cbFiltrarDataCarregamentoClick(ui->cbFiltrarDataCarregamento); });
    createOptions();
}

// A tool-bar button after "Sair", with the look of the others, that holds the two commands
// of the remembered choices; it takes no focus, so the fields' tab order stays as it is.
void TF_RMapeamentoExpedicaoQuatosV6::createOptions()
{
    m_options = new QToolButton(ToolBar1());
    m_options->setObjectName(QStringLiteral("B_Opcoes"));
    m_options->setText(QStringLiteral("Opções"));
    m_options->setToolTip(QStringLiteral("Lembrar as escolhas desta janela"));
    m_options->setFont(B_Sair()->font());
    m_options->setPalette(B_Sair()->palette());
    m_options->setFocusPolicy(Qt::NoFocus);
    m_options->setAutoRaise(true);
    // A caption and the menu's arrow, no glyph: the strip is too low for both under a glyph.
    m_options->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The menu opens on the press itself; the button has no command of its own.
    m_options->setPopupMode(QToolButton::InstantPopup);
    const QRect exitGeometry = B_Sair()->geometry();
    // Placed by hand, 8 pixels to the right of the exit button: an exit button at x 200 and 60
    // wide puts this one at x 268, with the same size and height.
    m_options->setGeometry(exitGeometry.translated(exitGeometry.width() + 8, 0));
    auto* menu = new QMenu(m_options);
    m_rememberChoices = menu->addAction(QStringLiteral("Lembrar minhas escolhas"));
    m_rememberChoices->setObjectName(QStringLiteral("LembrarEscolhas"));
    m_rememberChoices->setCheckable(true);
    m_restoreDefaults = menu->addAction(QStringLiteral("Restaurar padrões"));
    m_restoreDefaults->setObjectName(QStringLiteral("RestaurarPadroes"));
    m_options->setMenu(menu);
    m_options->show();

    // triggered comes from the user's choice and not from setChecked(), so FormShow() can set the
    // mark without saving or forgetting anything. Turning it on stores the present choices at
    // once, without waiting for the window to close.
    connect(m_rememberChoices, &QAction::triggered, this, [this](bool remember) {
        FormChoices::setRemembers(userName(), remember);
        if (remember)
            FormChoices::save(userName(), currentChoices());
        else
            FormChoices::forget(userName());
    });
    // Only the choices are reset; dates and codes stay as typed. The remember mark is not touched
    // either, so while it is on, the next run or hide saves the choices shown then.
    connect(m_restoreDefaults, &QAction::triggered, this, [this] {
        applyChoices(FormChoices{});
        FormChoices::forget(userName());
    });
}

// Defaulted here because the generated Ui class is complete in this file, as its unique_ptr
// requires.
TF_RMapeamentoExpedicaoQuatosV6::~TF_RMapeamentoExpedicaoQuatosV6() = default;

ShippingQuartersData& TF_RMapeamentoExpedicaoQuatosV6::data()
{
    return m_run->data();
}

void TF_RMapeamentoExpedicaoQuatosV6::setLookupDialogs(LookupDialogs dialogs)
{
    // The members are factories, called again for each lookup. What they return is used through a
    // plain pointer and never deleted here, so ownership stays with the provider.
    m_lookupDialogs = std::move(dialogs);
}

// The shared multi-selection dialog on `sql` in single-pick mode: the codes chosen, or nothing
// when the user cancelled.
std::optional<QStringList> TF_RMapeamentoExpedicaoQuatosV6::runMultipleLookup(const QString& sql)
{
    r14::lookup::TF_PesquisaGlobal7Report* dialog =
        m_lookupDialogs.multiple ? m_lookupDialogs.multiple() : nullptr;
    // An unset factory and one that returns null end the same way. The exception reaches the user
    // through runFieldCommand().
    if (!dialog)
        throw r14::session::LibraryError(QStringLiteral("the lookup dialogs are not loaded"));
    dialog->parametrosPesquisa.Sql = sql;
    const std::unique_ptr<QStringList> choice = dialog->Open();
    // A null pointer means cancelled, which is kept apart from a confirmed list without a usable
    // code; lookUpMultiple() deals with both.
    if (!choice)
        return std::nullopt;
    return *choice;
}

// The shared single-selection dialog in word-search mode, "Contendo" on the second column.
QVariant TF_RMapeamentoExpedicaoQuatosV6::runSingleLookup(const QString& sql)
{
    r14::lookup::TF_PesquisaGlobal7* dialog =
        m_lookupDialogs.single ? m_lookupDialogs.single() : nullptr;
    if (!dialog)
        throw r14::session::LibraryError(QStringLiteral("the lookup dialogs are not loaded"));
    // Callers take a null QVariant as no choice made.
    return dialog->Open(sql, 1, 2, 3, r14::lookup::pgWordSearch, QString());
}

// --- The controls ------------------------------------------------------------------------------

QComboBox* TF_RMapeamentoExpedicaoQuatosV6::DBLookupComboBoxLinha() const
{
    // This and the accessors that follow hand out widgets owned by the window's object tree:
    // callers may read or set them but must not delete them.
    return ui->DBLookupComboBoxLinha;
}

TCurrencyEdit* TF_RMapeamentoExpedicaoQuatosV6::edtFamilia() const
{
    return ui->edtFamilia;
}

QToolButton* TF_RMapeamentoExpedicaoQuatosV6::btnFamilia() const
{
    return ui->btnFamilia;
}

QLabel* TF_RMapeamentoExpedicaoQuatosV6::lblFamilia() const
{
    return ui->lblFamilia;
}

r14::widgets::DateEdit* TF_RMapeamentoExpedicaoQuatosV6::cxDateEditDataAbate() const
{
    return ui->cxDateEditDataAbate;
}

r14::widgets::DateEdit* TF_RMapeamentoExpedicaoQuatosV6::cxDateEditDataAbateFinal() const
{
    return ui->cxDateEditDataAbateFinal;
}

QCheckBox* TF_RMapeamentoExpedicaoQuatosV6::cbFiltrarDataAbate() const
{
    return ui->cbFiltrarDataAbate;
}

r14::widgets::DateTimeEdit* TF_RMapeamentoExpedicaoQuatosV6::cxDtCarregamentoInicial() const
{
    return ui->cxDtCarregamentoInicial;
}

r14::widgets::DateTimeEdit* TF_RMapeamentoExpedicaoQuatosV6::cxDtCarregamentoFinal() const
{
    return ui->cxDtCarregamentoFinal;
}

QCheckBox* TF_RMapeamentoExpedicaoQuatosV6::cbFiltrarDataCarregamento() const
{
    return ui->cbFiltrarDataCarregamento;
}

TCurrencyEdit* TF_RMapeamentoExpedicaoQuatosV6::edtHabilitacao() const
{
    return ui->edtHabilitacao;
}

QToolButton* TF_RMapeamentoExpedicaoQuatosV6::btnHabiitacao() const
{
    return ui->btnHabiitacao;
}

QLabel* TF_RMapeamentoExpedicaoQuatosV6::lblHabilitacao() const
{
    return ui->lblHabilitacao;
}

TCurrencyEdit* TF_RMapeamentoExpedicaoQuatosV6::edRomaneio() const
{
    return ui->edRomaneio;
}

QToolButton* TF_RMapeamentoExpedicaoQuatosV6::SpeedButton1() const
{
    return ui->SpeedButton1;
}

QLabel* TF_RMapeamentoExpedicaoQuatosV6::lblRomaneio_ini() const
{
    return ui->lblRomaneio_ini;
}

TCurrencyEdit* TF_RMapeamentoExpedicaoQuatosV6::edtPedido() const
{
    return ui->edtPedido;
}

QToolButton* TF_RMapeamentoExpedicaoQuatosV6::spbBuscaPedidos() const
{
    return ui->spbBuscaPedidos;
}

QLabel* TF_RMapeamentoExpedicaoQuatosV6::lblDescricaoPedido() const
{
    return ui->lblDescricaoPedido;
}

QLineEdit* TF_RMapeamentoExpedicaoQuatosV6::EdtSIF() const
{
    return ui->EdtSIF;
}

QLabel* TF_RMapeamentoExpedicaoQuatosV6::lblSifFiltrado() const
{
    return ui->lblSifFiltrado;
}

QGroupBox* TF_RMapeamentoExpedicaoQuatosV6::RdGOrdenacao() const
{
    // This is only the frame around the two radio buttons; the selected order is read and set
    // through ordering() and setOrdering().
    return ui->RdGOrdenacao;
}

QCheckBox* TF_RMapeamentoExpedicaoQuatosV6::ckbExibirCamara() const
{
    return ui->ckbExibirCamara;
}

QCheckBox* TF_RMapeamentoExpedicaoQuatosV6::ckbComformePara() const
{
    return ui->ckbComformePara;
}

QCheckBox* TF_RMapeamentoExpedicaoQuatosV6::ckbHorarioExpedicao() const
{
    return ui->ckbHorarioExpedicao;
}

QCheckBox* TF_RMapeamentoExpedicaoQuatosV6::ckbPesoExpedicao() const
{
    return ui->ckbPesoExpedicao;
}

QCheckBox* TF_RMapeamentoExpedicaoQuatosV6::CkB_ExibirLegenda() const
{
    return ui->CkB_ExibirLegenda;
}

// --- Reading the controls --------------------------------------------------------------------

int TF_RMapeamentoExpedicaoQuatosV6::ordering() const
{
    // checkedId() is -1 while no button is checked; that counts as 0, the sequence order.
    return qMax(0, m_ordering->checkedId());
}

void TF_RMapeamentoExpedicaoQuatosV6::setOrdering(int index)
{
    // An index without a button, such as 5 from stored choices, leaves the present order
    // unchanged.
    if (QAbstractButton* button = m_ordering->button(index))
        button->setChecked(true);
}

double TF_RMapeamentoExpedicaoQuatosV6::productionLine() const
{
    const QVariant key = ui->DBLookupComboBoxLinha->currentData();
    // With no current item the data is invalid and the result is 0, which applyChoices() in turn
    // reads as no line chosen.
    return key.isValid() ? key.toDouble() : 0.0;
}

// Selects the first item whose key equals id and returns true. When none does, the selection is
// left alone and the caller decides what to show.
bool TF_RMapeamentoExpedicaoQuatosV6::setProductionLine(double id)
{
    for (int i = 0; i < ui->DBLookupComboBoxLinha->count(); ++i) {
        if (ui->DBLookupComboBoxLinha->itemData(i).toDouble() == id) {
            ui->DBLookupComboBoxLinha->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Takes a snapshot of the controls without checking anything; refusals belong to the exit
// handlers, dateRefused() and the run. Dates are copied even when their filter is off, so a reader
// must look at the matching flag first.
ShippingQuartersFilter TF_RMapeamentoExpedicaoQuatosV6::filter() const
{
    ShippingQuartersFilter f;
    f.productionLine = productionLine();
    f.family = ui->edtFamilia->Value();
    f.slaughterDateFilter = ui->cbFiltrarDataAbate->isChecked();
    f.slaughterFrom = ui->cxDateEditDataAbate->date();
    f.slaughterTo = ui->cxDateEditDataAbateFinal->date();
    f.loadingDateFilter = ui->cbFiltrarDataCarregamento->isChecked();
    f.loadingFrom = ui->cxDtCarregamentoInicial->dateTime();
    f.loadingTo = ui->cxDtCarregamentoFinal->dateTime();
    f.qualification = ui->edtHabilitacao->Value();
    f.packingList = ui->edRomaneio->Value();
    f.order = ui->edtPedido->Value();
    f.sif = ui->EdtSIF->text();
    f.ordering = static_cast<ShippingQuartersOrdering>(ordering());
    f.showChamber = ui->ckbExibirCamara->isChecked();
    f.showConformePara = ui->ckbComformePara->isChecked();
    f.showLoadingTime = ui->ckbHorarioExpedicao->isChecked();
    f.showLoadingWeight = ui->ckbPesoExpedicao->isChecked();
    f.showLegend = ui->CkB_ExibirLegenda->isChecked();
    // Texts and captions travel with the numbers because the print handlers read them from the
    // filter, not from the window, which may have changed by the time a page is drawn.
    f.familyText = ui->edtFamilia->text();
    f.packingListText = ui->edRomaneio->text();
    f.orderText = ui->edtPedido->text();
    f.familyCaption = ui->lblFamilia->text();
    f.qualificationCaption = ui->lblHabilitacao->text();
    f.packingListCaption = ui->lblRomaneio_ini->text();
    f.orderCaption = ui->lblDescricaoPedido->text();
    return f;
}

// --- Show, enabling, keys ----------------------------------------------------------------------

void TF_RMapeamentoExpedicaoQuatosV6::showEvent(QShowEvent* event)
{
    TCF_Print_Form7::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Running FormShow() then would overwrite the dates and codes the user has entered.
    if (event->spontaneous())
        return;
    // A database failure here is reported and leaves the window open with what it could load.
    r14::forms::runCommand(this, [this] { FormShow(this); });
}

// Prepares the window each time the program shows it: dates, lookups, captions, query texts, then
// remembered choices. An exception skips the steps after it, so the dates of this machine, which
// need no database, are set first.
void TF_RMapeamentoExpedicaoQuatosV6::FormShow(QObject* /*Sender*/)
{
    const QDate hoje = QDate::currentDate();
    ui->cxDateEditDataAbate->setDate(hoje);
    ui->cxDateEditDataAbateFinal->setDate(hoje);
    HabilitarDataAbate(ui->cbFiltrarDataAbate->isChecked());

    // Loading times start from the server's clock, unlike the slaughter dates above, which use
    // this machine's date.
    ui->cxDtCarregamentoInicial->setDateTime(r14::session::DataHoraServidor());
    ui->cxDtCarregamentoFinal->setDateTime(r14::session::DataHoraServidor());
    HabilitarDataCarregamento(ui->cbFiltrarDataCarregamento->isChecked());

    // FormShow() makes the two calls of ShippingQuartersRun::open() itself, because it fills the
    // controls from the lookups in between.
    m_run->data().openLookups();
    db::MemDataset& lines = m_run->data().cds_LinhaProducao();
    const int colId = lines.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"));
    const int colDescricao = lines.fieldIndex(QStringLiteral("DESCRICAO"));
    // The window can be shown more than once; without clearing, each showing would add the lines
    // again.
    ui->DBLookupComboBoxLinha->clear();
    for (int row = 0; row < lines.recordCount(); ++row)
        ui->DBLookupComboBoxLinha->addItem(lines.value(row, colDescricao).toString(),
                                           lines.value(row, colId));
    // Index -1 for an empty list means no selection, which productionLine() reports as 0.
    ui->DBLookupComboBoxLinha->setCurrentIndex(lines.recordCount() > 0 ? 0 : -1);

    db::MemDataset& families = m_run->data().cds_Familia();
    if (families.recordCount() > 0)
        ui->edtFamilia->setText(families.value(0, 0).toString());

    // Called directly, since no focus has left these fields yet and their captions would otherwise
    // not match their contents.
    edRomaneioExit(ui->edRomaneio);
    edtPedidoExit(ui->edtPedido);

    m_run->data().saveQueryTexts();

    // Beside the defaults above, a user's remembered choices; the dates stay as set above.
    m_rememberChoices->setChecked(FormChoices::remembers(userName()));
    // Loaded last so that a remembered line and marks win over the defaults set above. Without
    // stored choices those defaults stand.
    if (const auto choices = FormChoices::load(userName()))
        applyChoices(*choices);
}

void TF_RMapeamentoExpedicaoQuatosV6::hideEvent(QHideEvent* event)
{
    TCF_Print_Form7::hideEvent(event);
    // Minimising also hides the window, but as a spontaneous event; only a hide made by the
    // program saves the choices.
    if (!event->spontaneous())
        saveChoices();
}

QString TF_RMapeamentoExpedicaoQuatosV6::userName() const
{
    return m_connection.params().value(QStringLiteral("User_Name"));
}

// Reduces the filter to the choices worth remembering: the line, the filter switches, the order
// and the display marks. Codes and dates are left out, so they start afresh at each showing.
FormChoices TF_RMapeamentoExpedicaoQuatosV6::currentChoices() const
{
    const ShippingQuartersFilter f = filter();
    // Designated initialisers must follow the order in which FormChoices declares its members; a
    // new choice also needs its line in applyChoices().
    return {.productionLine = f.productionLine,
            .slaughterDateFilter = f.slaughterDateFilter,
            .loadingDateFilter = f.loadingDateFilter,
            .ordering = int(f.ordering),
            .showChamber = f.showChamber,
            .showConformePara = f.showConformePara,
            .showLoadingTime = f.showLoadingTime,
            .showLoadingWeight = f.showLoadingWeight,
            .showLegend = f.showLegend};
}

void TF_RMapeamentoExpedicaoQuatosV6::applyChoices(const FormChoices& c)
{
    // A line that is no longer offered leaves the first one, as a fresh window has.
    if (c.productionLine == 0 || !setProductionLine(c.productionLine))
        ui->DBLookupComboBoxLinha->setCurrentIndex(ui->DBLookupComboBoxLinha->count() > 0 ? 0 : -1);
    // Changing this box also enables or greys the two date fields through its toggled connection,
    // as the next one does for the loading times.
    ui->cbFiltrarDataAbate->setChecked(c.slaughterDateFilter);
    ui->cbFiltrarDataCarregamento->setChecked(c.loadingDateFilter);
    setOrdering(c.ordering);
    ui->ckbExibirCamara->setChecked(c.showChamber);
    ui->ckbComformePara->setChecked(c.showConformePara);
    ui->ckbHorarioExpedicao->setChecked(c.showLoadingTime);
    ui->ckbPesoExpedicao->setChecked(c.showLoadingWeight);
    ui->CkB_ExibirLegenda->setChecked(c.showLegend);
}

// Called before each run and when the window is hidden; does nothing while the remember mark is
// off.
void TF_RMapeamentoExpedicaoQuatosV6::saveChoices() const
{
    if (m_rememberChoices->isChecked())
        FormChoices::save(userName(), currentChoices());
}

// Enables or disables a field and gives it a matching background: white when enabled, the
// application's button colour when not.
void TF_RMapeamentoExpedicaoQuatosV6::paintEnabled(QWidget* edit, bool enabled)
{
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    const QColor background =
        enabled ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    // All three groups are set because Qt picks the group from the widget's state: a disabled
    // field paints from Disabled, an enabled one from Active or Inactive depending on its window.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, background);
    edit->setPalette(palette);
}

void TF_RMapeamentoExpedicaoQuatosV6::HabilitarDataAbate(bool enabled)
{
    paintEnabled(ui->cxDateEditDataAbate, enabled);
    paintEnabled(ui->cxDateEditDataAbateFinal, enabled);
}

void TF_RMapeamentoExpedicaoQuatosV6::HabilitarDataCarregamento(bool enabled)
{
    paintEnabled(ui->cxDtCarregamentoInicial, enabled);
    paintEnabled(ui->cxDtCarregamentoFinal, enabled);
}

void TF_RMapeamentoExpedicaoQuatosV6::cbFiltrarDataAbateClick(QObject* /*Sender*/)
{
    HabilitarDataAbate(ui->cbFiltrarDataAbate->isChecked());
}

void TF_RMapeamentoExpedicaoQuatosV6::cbFiltrarDataCarregamentoClick(QObject* /*Sender*/)
{
    HabilitarDataCarregamento(ui->cbFiltrarDataCarregamento->isChecked());
}

// Watches the four code fields and EdtSIF. A handled key ends here with true and never reaches the
// field; focus events are only observed and go on to the base class.
bool TF_RMapeamentoExpedicaoQuatosV6::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        if (watched == ui->edtFamilia)
            handled = edtFamiliaKeyDown(watched, key->key(), key->modifiers());
        else if (watched == ui->edtHabilitacao)
            handled = edtHabilitacaoKeyDown(watched, key->key(), key->modifiers());
        else if (watched == ui->edRomaneio)
            handled = edRomaneioKeyDown(watched, key->key(), key->modifiers());
        else if (watched == ui->edtPedido)
            handled = edtPedidoKeyDown(watched, key->key(), key->modifiers());
        if (handled)
            return true;
    } else if (event->type() == QEvent::FocusOut && watched == ui->EdtSIF) {
        NumEditSIFExit(watched);
    } else if (event->type() == QEvent::FocusOut
               && (watched == ui->edtFamilia || watched == ui->edtHabilitacao
                   || watched == ui->edRomaneio || watched == ui->edtPedido)) {
        // Seen before the field's own exit handling, which may show a message.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // showMessage() reads this mark to restore the selection Tab would have made, and
        // runFieldCommand() clears it once the exit handler is done.
        m_exitByTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    return TCF_Print_Form7::eventFilter(watched, event);
}

bool TF_RMapeamentoExpedicaoQuatosV6::clickOnF3(QAbstractButton* button, int Key)
{
    // F3 opens the lookup whatever Shift, Ctrl or Alt say; other keys pass on unchanged.
    if (Key != Qt::Key_F3)
        return false;
    // click() sends the same signal as the mouse, so the lookup runs inside runFieldCommand(). On
    // a disabled button it does nothing, yet the key still counts as handled.
    button->click();
    return true;
}

bool TF_RMapeamentoExpedicaoQuatosV6::edtFamiliaKeyDown(QObject*, int Key, Qt::KeyboardModifiers)
{
    return clickOnF3(ui->btnFamilia, Key);
}

bool TF_RMapeamentoExpedicaoQuatosV6::edtHabilitacaoKeyDown(QObject*, int Key, Qt::KeyboardModifiers)
{
    return clickOnF3(ui->btnHabiitacao, Key);
}

bool TF_RMapeamentoExpedicaoQuatosV6::edRomaneioKeyDown(QObject*, int Key, Qt::KeyboardModifiers)
{
    return clickOnF3(ui->SpeedButton1, Key);
}

bool TF_RMapeamentoExpedicaoQuatosV6::edtPedidoKeyDown(QObject*, int Key, Qt::KeyboardModifiers)
{
    return clickOnF3(ui->spbBuscaPedidos, Key);
}

// --- Messages ----------------------------------------------------------------------------------

void TF_RMapeamentoExpedicaoQuatosV6::showMessage(QMessageBox::Icon icon, const QString& text)
{
    // A sink replaces the box altogether, so nothing is shown, no event loop runs and the focus
    // does not move.
    if (m_messageSink) {
        m_messageSink(icon, text);
        return;
    }
    // A message shown while Tab (or Enter) leaves a field takes the focus before the next field
    // has it; that field gets it back when the box closes, but not the selection Tab gives.
    const QPointer<QWidget> next = m_exitByTab ? QApplication::focusWidget() : nullptr;
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, this);
    // exec() runs its own event loop, in which the next field could be destroyed; the QPointer is
    // then null. The window test below skips a focus that had gone to another window.
    box.exec();
    if (next && next->window() == this)
        selectAsTab(next);
}

// Gives a field the state it has when Tab enters it. Widgets other than line edits, such as a
// combo box, are left as they are.
void TF_RMapeamentoExpedicaoQuatosV6::selectAsTab(QWidget* field)
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit)
        return;
    if (edit->inputMask().isEmpty()) {
        edit->selectAll();
    } else {
        edit->deselect();
        edit->setCursorPosition(0); // a masked field types from its start
    }
}

// Exit handlers and lookups run from signals and key events: Qt must not see an exception,
// so each goes through the application's error display.
void TF_RMapeamentoExpedicaoQuatosV6::runFieldCommand(QObject* Sender)
{
    // The guard clears the mark however the command ends. It must outlive runCommand(), because a
    // message shown by a handler still needs to know that Tab was used.
    const auto forgetTab = qScopeGuard([this] { m_exitByTab = false; });
    // Sender is compared by address; an object that matches no branch does nothing.
    r14::forms::runCommand(this, [this, Sender] {
        if (Sender == ui->edtFamilia)
            edtFamiliaExit(Sender);
        else if (Sender == ui->edtHabilitacao)
            edtHabilitacaoExit(Sender);
        else if (Sender == ui->edRomaneio)
            edRomaneioExit(Sender);
        else if (Sender == ui->edtPedido)
            edtPedidoExit(Sender);
        else if (Sender == ui->btnFamilia)
            btnFamiliaClick(Sender);
        else if (Sender == ui->btnHabiitacao)
            btnHabiitacaoClick(Sender);
        else if (Sender == ui->SpeedButton1)
            SpeedButton1Click(Sender);
        else if (Sender == ui->spbBuscaPedidos)
            spbBuscaPedidosClick(Sender);
    });
}

// --- Leaving the numeric fields ----------------------------------------------------------------

void TF_RMapeamentoExpedicaoQuatosV6::edtFamiliaExit(QObject* /*Sender*/)
{
    // An empty result means the code is unknown. This is the only exit handler that also holds the
    // focus and stops the command that caused the move.
    if (const auto caption = captionFamilia(ui->edtFamilia->Value())) {
        ui->lblFamilia->setText(*caption);
        return;
    }
    // The message has to come before the mark is set: its event loop would run the zero timer
    // below and clear the mark too early.
    showMessage(QMessageBox::Warning, kFamilyNotFound);
    ui->edtFamilia->setText(QStringLiteral("0"));
    ui->lblFamilia->setText(kTodas);
    // The move that left the field stops: the focus stays with the family, and the command
    // that moved it (a report or lookup button) must not run. A plain focus move has nothing
    // more to stop, so the mark dies with this event.
    ui->edtFamilia->setFocus(Qt::OtherFocusReason);
    m_exitRefused = true;
    // A zero timer fires once control is back in the event loop. A command still running in the
    // same event, such as enterLookupField() right after its setFocus(), therefore finds the mark
    // set.
    QTimer::singleShot(0, this, [this] { m_exitRefused = false; });
}

// An unknown code falls back to 0 and the caption for all. Unlike the family, the focus is not
// held and no mark is set, so a lookup or report that caused the exit goes on with 0.
void TF_RMapeamentoExpedicaoQuatosV6::edtHabilitacaoExit(QObject* /*Sender*/)
{
    if (const auto caption = captionHabilitacao(ui->edtHabilitacao->Value())) {
        ui->lblHabilitacao->setText(*caption);
        return;
    }
    showMessage(QMessageBox::Critical, kQualificationNotFound);
    ui->lblHabilitacao->setText(kTodas);
    ui->edtHabilitacao->SetValue(0);
}

// Works as edtHabilitacaoExit() does: an unknown order becomes 0 and the command that moved the
// focus continues.
void TF_RMapeamentoExpedicaoQuatosV6::edtPedidoExit(QObject* /*Sender*/)
{
    if (const auto caption = captionPedido(ui->edtPedido->Value())) {
        ui->lblDescricaoPedido->setText(*caption);
        return;
    }
    showMessage(QMessageBox::Critical, kOrderNotFound);
    ui->lblDescricaoPedido->setText(kTodos);
    ui->edtPedido->SetValue(0);
}

void TF_RMapeamentoExpedicaoQuatosV6::edRomaneioExit(QObject* /*Sender*/)
{
    // Whatever text gave the value zero is rewritten as a plain 0 first, because the caption is
    // built from the text as well, and filter() later copies that text for the page header.
    if (ui->edRomaneio->Value() == 0)
        ui->edRomaneio->setText(QStringLiteral("0"));
    ui->lblRomaneio_ini->setText(captionRomaneio(ui->edRomaneio->Value(), ui->edRomaneio->text()));
}

// Compares the text, not a number: 0 shows the caption for all, while 00 or an empty field clears
// it.
void TF_RMapeamentoExpedicaoQuatosV6::NumEditSIFExit(QObject* /*Sender*/)
{
    ui->lblSifFiltrado->setText(ui->EdtSIF->text() == QLatin1String("0") ? kTodos : QString());
}

// --- Lookup buttons ----------------------------------------------------------------------------

QString TF_RMapeamentoExpedicaoQuatosV6::qualificationLookupSql() const
{
    return resourceText(QStringLiteral(":/shipping_quarters/lookup/habilitacao.sql"));
}

QString TF_RMapeamentoExpedicaoQuatosV6::orderLookupSql() const
{
    // The dialog takes a finished statement; the packing list goes in as a whole number
    // written by us, digits and sign only, never as text the user typed.
    const qint64 packingList = std::llround(ui->edRomaneio->Value());
    // QString::number() writes 12345 without group separators in any locale, and 0 goes in when
    // the field's value is 0. arg() replaces the lowest-numbered place marker, so the statement
    // must not contain another percent sign followed by a digit.
    return resourceText(QStringLiteral(":/shipping_quarters/lookup/pedido.sql"))
        .arg(QString::number(packingList));
}

QString TF_RMapeamentoExpedicaoQuatosV6::packingListLookupSql() const
{
    return resourceText(QStringLiteral(":/shipping_quarters/lookup/romaneio.sql"));
}

void TF_RMapeamentoExpedicaoQuatosV6::btnFamiliaClick(QObject* /*Sender*/)
{
    // The family lookup uses the text of the data object's own family query, so it needs no
    // resource file of its own.
    lookUpMultiple(ui->edtFamilia, m_run->data().Q_Familia().text(),
                   &TF_RMapeamentoExpedicaoQuatosV6::edtFamiliaExit);
}

void TF_RMapeamentoExpedicaoQuatosV6::btnHabiitacaoClick(QObject* /*Sender*/)
{
    lookUpMultiple(ui->edtHabilitacao, qualificationLookupSql(),
                   &TF_RMapeamentoExpedicaoQuatosV6::edtHabilitacaoExit);
}

void TF_RMapeamentoExpedicaoQuatosV6::spbBuscaPedidosClick(QObject* /*Sender*/)
{
    lookUpMultiple(ui->edtPedido, orderLookupSql(),
                   &TF_RMapeamentoExpedicaoQuatosV6::edtPedidoExit);
}

// Moves the focus into a lookup's field; the lookup does not open when leaving the field
// that had it refused its code.
void TF_RMapeamentoExpedicaoQuatosV6::enterLookupField(QWidget* edit)
{
    // Moving the focus makes the field that had it run its exit handler, and only after that can
    // the refusal mark be tested.
    edit->setFocus();
    stopIfExitRefused();
}

void TF_RMapeamentoExpedicaoQuatosV6::stopIfExitRefused()
{
    if (!m_exitRefused)
        return;
    // The mark is used up by the command it stops, so the next one is free to run; the pending
    // timer then merely clears it again.
    m_exitRefused = false;
    r14::forms::abortSilently();
}

// Shared course of the three multi-selection lookups: enter the field, open the dialog, take the
// first code, then run the field's exit handler. Cancelling leaves the field as it was.
void TF_RMapeamentoExpedicaoQuatosV6::lookUpMultiple(
    TCurrencyEdit* edit, const QString& sql,
    void (TF_RMapeamentoExpedicaoQuatosV6::*exitHandler)(QObject*))
{
    enterLookupField(edit);
    const std::optional<QStringList> choice = runMultipleLookup(sql);
    if (!choice || choice->isEmpty())
        return;
    // A confirmed empty list hands back one empty text: no number, so no choice.
    bool ok = false;
    const double value = choice->first().trimmed().toDouble(&ok);
    if (!ok)
        return;
    // The exit handler is then called by hand, so the chosen code is checked and its caption shown
    // at once, while the focus is still in the field.
    edit->SetValue(value);
    (this->*exitHandler)(edit);
}

// The packing list uses the single-selection dialog and takes the choice as text, without the
// number test of lookUpMultiple(); edRomaneioExit() then refreshes the caption.
void TF_RMapeamentoExpedicaoQuatosV6::SpeedButton1Click(QObject* /*Sender*/)
{
    enterLookupField(ui->edRomaneio);
    const QVariant choice = runSingleLookup(packingListLookupSql());
    if (choice.isNull())
        return;
    ui->edRomaneio->setText(choice.toString());
    edRomaneioExit(ui->edRomaneio);
}

// --- The run -----------------------------------------------------------------------------------

void TF_RMapeamentoExpedicaoQuatosV6::B_VisualizaClick(QObject* Sender)
{
    // Stays false when anything below stops or throws; it turns true only after the output step
    // has returned.
    m_runCompleted = false;
    stopIfExitRefused();
    // A date refused where it was typed keeps the focus in its field; the command waits for a
    // real date rather than run on the one the field held before.
    if (dateRefused())
        r14::forms::abortSilently();
    TCF_Print_Form7::B_VisualizaClick(Sender);
    // Saved before the run, so the choices are kept even if the report finds no rows or fails.
    saveChoices();
    runReport(Sender);
    m_runCompleted = true;
}

// Fields disabled by an unticked filter are passed over: a refused date there cannot hold up a
// report that does not filter by it.
bool TF_RMapeamentoExpedicaoQuatosV6::dateRefused() const
{
    using r14::widgets::MaskedDateEdit;
    const MaskedDateEdit* dates[] = {ui->cxDateEditDataAbate, ui->cxDateEditDataAbateFinal,
                                     ui->cxDtCarregamentoInicial, ui->cxDtCarregamentoFinal};
    return std::any_of(std::begin(dates), std::end(dates), [](const MaskedDateEdit* edit) {
        return edit->isEnabled() && edit->isRefused();
    });
}

void TF_RMapeamentoExpedicaoQuatosV6::runReport(QObject* Sender)
{
    // One snapshot serves both the run and the proposed PDF name, so the two agree whatever
    // happens to the controls while the data is read.
    const ShippingQuartersFilter current = filter();
    RunOutcome outcome = RunOutcome::Opened;
    {
        // Reading the report's data takes seconds on a large report: the busy cursor at once,
        // the window painting while the statements run, and "Cancelar" stopping them.
        r14::forms::LongWork work(this, QStringLiteral("Lendo os dados do relatório..."));
        // The surrounding braces end the busy state before a message, preview or print dialog can
        // open.
        r14::forms::runLongStatements(work, m_run->data().connection(),
                                      [&] { outcome = m_run->execute(current); });
    }
    // The two stopping cases have no break: they rely on abortSilently() not returning, and
    // control would otherwise fall into the next case.
    switch (outcome) {
    case RunOutcome::SlaughterDatesReversed:
        showMessage(QMessageBox::NoIcon, kSlaughterDatesBackwards);
        // This outcome arises only with the slaughter filter on, so the field is enabled and can
        // take the focus.
        ui->cxDateEditDataAbate->setFocus();
        r14::forms::abortSilently();
    case RunOutcome::NoData:
        showMessage(QMessageBox::Information, stopMessage(RunOutcome::NoData));
        r14::forms::abortSilently();
    case RunOutcome::Opened:
        break;
    }

    // The report belongs to m_run and is rearranged by the next run, so an output must not count
    // on it staying as it is.
    r14::report::Report& relatorio = m_run->ppRelatorio();
    // An output handler takes precedence over both buttons. Without one, the view button opens the
    // preview and any other sender prints.
    if (m_outputHandler) {
        m_outputHandler(relatorio, m_run->data());
    } else if (Sender == B_Visualiza()) {
        // The callback holds current by reference, so it may only be called while runReport() is
        // still active; the export command captures only the window and reads the run when it is
        // used.
        Preview(Sender, &relatorio, [this, &current](r14::forms::TCF_Preview7& preview) {
            preview.setExportCommand(QString::fromUtf8(kExcelCaption),
                                     QString::fromUtf8(kExcelToolTip),
                                     [this](QWidget* parent) { saveSpreadsheet(*m_run, parent); });
            preview.setPdfFileName(
                pdfFileName(windowTitle(), ui->DBLookupComboBoxLinha->currentText(), current));
        });
    } else {
        r14::report::ReportDocument document(relatorio);
        {
            r14::forms::LongWork work(this, QStringLiteral("Contando as páginas..."));
            // The pages are counted before the printer dialog opens, and the dialog receives that
            // same started document. Each busy state has its own block, so none is active while
            // the user chooses.
            document.start(work.progress());
        }
        // When no printer comes back nothing is printed, but runReport() returns normally and the
        // run still counts as completed.
        if (const auto printer = r14::report::choosePrinter(document, this)) {
            r14::forms::LongWork work(this, QStringLiteral("Imprimindo o relatório..."));
            r14::report::printDocument(document, *printer, work.progress());
        }
    }
}

} // namespace r14::shipping
