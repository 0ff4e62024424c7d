#pragma once
// TF_RMapeamentoExpedicaoQuatosV6: the report window "R14 - Mapeamento Expedição Quartos".
//
// A print form (TCF_Print_Form7) whose client area holds the filters of the report: the
// production line, family, slaughter and loading ranges with their on/off boxes,
// qualification, packing list, order, SIF of origin, the order inside a lot and the boxes of
// the optional columns and the legend. Leaving a numeric field looks its code up and writes
// what it stands for beside it; F3 in those fields (any modifier) opens their lookup; the
// two report buttons run one command (B_VisualizaClick) that fills a filter from the controls,
// runs the report (ShippingQuartersRun, the run r14 and the tests share), shows what stopped it
// and sends the report to the preview window or, through the print dialog, to the printer.
// The lookup buttons use the library's shared dialogs, handed over with setLookupDialogs.
//
// Tests also run the window unshown: fill the controls (accessors named after them), call
// FormShow and the exit handlers as a user's visit would, redirect the output of the run
// (setOutputHandler) and the messages (setMessageSink), then click B_Imprime. lastRunCompleted()
// tells whether the last command reached its output.
//
// Not supported: a row of the line list without a key; several runs at once (the print-form
// guard refuses a second command while one runs).

#include "forms/print_form7.h"
#include "reports/shipping_quarters/form_choices.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_filter.h"

#include <QMessageBox>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class TF_RMapeamentoExpedicaoQuatosV6;
}

namespace r14::db {
class Connection;
}

namespace r14::report {
class Report;
}

namespace r14::widgets {
class DateEdit;
class DateTimeEdit;
} // namespace r14::widgets

namespace r14::lookup {
class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
}

namespace r14::shipping {

class TCurrencyEdit;
class ShippingQuartersRun;

class TF_RMapeamentoExpedicaoQuatosV6 : public r14::forms::TCF_Print_Form7
{
    Q_OBJECT

public:
    // The messages of the window, exactly as the user reads them.
    static const QString kFamilyNotFound;
    static const QString kQualificationNotFound;
    static const QString kOrderNotFound;
    static const QString kSlaughterDatesBackwards;

    // Where the messages of the window go: a message box by default.
    using MessageSink = std::function<void(QMessageBox::Icon icon, const QString& text)>;
    // What a run does with its report instead of the preview window or the printer.
    using OutputHandler = std::function<void(r14::report::Report& report, ShippingQuartersData& data)>;
    // Where the lookup buttons find the library's shared dialogs; asked at every click, since
    // the library frees them on exit (a null dialog fails the click with a LibraryError).
    struct LookupDialogs
    {
        std::function<r14::lookup::TF_PesquisaGlobal7*()> single;
        std::function<r14::lookup::TF_PesquisaGlobal7Report*()> multiple;
    };

    // On the session module's main connection.
    explicit TF_RMapeamentoExpedicaoQuatosV6(QWidget* parent = nullptr);
    TF_RMapeamentoExpedicaoQuatosV6(r14::db::Connection& connection, QWidget* parent);
    ~TF_RMapeamentoExpedicaoQuatosV6() override;

    // The controls, under their names in the form.
    QComboBox* DBLookupComboBoxLinha() const;
    TCurrencyEdit* edtFamilia() const;
    QToolButton* btnFamilia() const;
    QLabel* lblFamilia() const;
    r14::widgets::DateEdit* cxDateEditDataAbate() const;
    r14::widgets::DateEdit* cxDateEditDataAbateFinal() const;
    QCheckBox* cbFiltrarDataAbate() const;
    r14::widgets::DateTimeEdit* cxDtCarregamentoInicial() const;
    r14::widgets::DateTimeEdit* cxDtCarregamentoFinal() const;
    QCheckBox* cbFiltrarDataCarregamento() const;
    TCurrencyEdit* edtHabilitacao() const;
    QToolButton* btnHabiitacao() const;
    QLabel* lblHabilitacao() const;
    TCurrencyEdit* edRomaneio() const;
    QToolButton* SpeedButton1() const;
    QLabel* lblRomaneio_ini() const;
    TCurrencyEdit* edtPedido() const;
    QToolButton* spbBuscaPedidos() const;
    QLabel* lblDescricaoPedido() const;
    QLineEdit* EdtSIF() const;
    QLabel* lblSifFiltrado() const;
    QGroupBox* RdGOrdenacao() const;
    QCheckBox* ckbExibirCamara() const;
    QCheckBox* ckbComformePara() const;
    QCheckBox* ckbHorarioExpedicao() const;
    QCheckBox* ckbPesoExpedicao() const;
    QCheckBox* CkB_ExibirLegenda() const;
    ShippingQuartersData& data();

    // The filter values of a run, read from the controls.
    ShippingQuartersFilter filter() const;
    // Item index of RdGOrdenacao: 0 "Sequência Abate", 1 "Horário Expedição".
    int ordering() const;
    void setOrdering(int index);
    // Key value of DBLookupComboBoxLinha (ID_LINHA_PRODUCAO), 0 without a selection.
    double productionLine() const;
    // Selects the line with that key; false when the list has none.
    bool setProductionLine(double id);

    void setLookupDialogs(LookupDialogs dialogs);
    void setMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }
    void setOutputHandler(OutputHandler handler) { m_outputHandler = std::move(handler); }
    bool lastRunCompleted() const { return m_runCompleted; }

    // Handlers, under the names the window's controls are bound to.
    void FormShow(QObject* Sender);
    void B_VisualizaClick(QObject* Sender) override;
    void btnFamiliaClick(QObject* Sender);
    void btnHabiitacaoClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void spbBuscaPedidosClick(QObject* Sender);
    void edtFamiliaExit(QObject* Sender);
    void edtHabilitacaoExit(QObject* Sender);
    void edRomaneioExit(QObject* Sender);
    void edtPedidoExit(QObject* Sender);
    bool edtFamiliaKeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    bool edtHabilitacaoKeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    bool edRomaneioKeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    bool edtPedidoKeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    void NumEditSIFExit(QObject* Sender);
    void cbFiltrarDataAbateClick(QObject* Sender);
    void cbFiltrarDataCarregamentoClick(QObject* Sender);

    void HabilitarDataAbate(bool enabled);
    void HabilitarDataCarregamento(bool enabled);

    // "Lembrar minhas escolhas" and "Restaurar padrões", in the menu of B_Opcoes.
    QToolButton* B_Opcoes() const { return m_options; }
    QAction* LembrarEscolhas() const { return m_rememberChoices; }
    QAction* RestaurarPadroes() const { return m_restoreDefaults; }

    // The SQL texts the lookup buttons hand to their dialogs.
    QString qualificationLookupSql() const;
    QString orderLookupSql() const;
    QString packingListLookupSql() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMessage(QMessageBox::Icon icon, const QString& text);
    // What a plain Tab into `field` selects: all of a text field, the start of a masked one.
    static void selectAsTab(QWidget* field);
    // Runs the multi-selection lookup on `sql`; the first entry of a confirmed choice as a
    // number written into `edit`, then its exit handler. Nothing happens without a choice.
    void lookUpMultiple(TCurrencyEdit* edit, const QString& sql,
                        void (TF_RMapeamentoExpedicaoQuatosV6::*exitHandler)(QObject*));
    std::optional<QStringList> runMultipleLookup(const QString& sql);
    void enterLookupField(QWidget* edit);
    // Ends the command silently when leaving the family field has just refused its code.
    void stopIfExitRefused();
    QVariant runSingleLookup(const QString& sql);
    bool clickOnF3(QAbstractButton* button, int Key);
    // True when an enabled date field holds a text it refused.
    bool dateRefused() const;
    void runReport(QObject* Sender);
    void runFieldCommand(QObject* Sender);
    static void paintEnabled(QWidget* edit, bool enabled);
    // The choices "Lembrar minhas escolhas" keeps, read from and put into the controls.
    void createOptions();
    FormChoices currentChoices() const;
    void applyChoices(const FormChoices& choices);
    void saveChoices() const;
    // The database user the choices belong to.
    QString userName() const;

    std::unique_ptr<Ui::TF_RMapeamentoExpedicaoQuatosV6> ui;
    r14::db::Connection& m_connection;
    QToolButton* m_options = nullptr;
    QAction* m_rememberChoices = nullptr;
    QAction* m_restoreDefaults = nullptr;
    std::unique_ptr<ShippingQuartersRun> m_run;
    LookupDialogs m_lookupDialogs;
    QButtonGroup* m_ordering = nullptr;
    MessageSink m_messageSink;
    OutputHandler m_outputHandler;
    // Set when leaving the family field refused its code: the command whose focus change
    // caused that exit must not start. Cleared as soon as control returns to the event loop.
    bool m_exitRefused = false;
    // True while the exit handling of a field that Tab (or Enter) left runs.
    bool m_exitByTab = false;
    bool m_runCompleted = false;
};

} // namespace r14::shipping
