#pragma once
// TCF_Preview7: the window in which a produced report is looked at before, or instead of,
// printing.
//
// Execute(report) attaches the report to the viewer ppViewer1 and shows the window
// maximised and modally; it returns when the window closes. The pages are generated once per
// showing, the first time the page box NumEdit1 takes the focus (it is the first control, so
// that is as soon as the window shows). The window offers paging (buttons, the page box and
// its keys, which read the report continuously with Page Down / Page Up), zoom by the
// entries of AdrockComboBox1, printing (B_Imprime, Ctrl+P), closing (B_Sair, Esc) and a
// pop-up menu PopupMenu1 with those commands and Ctrl+G (to the page box) and Ctrl+Z (to the
// zoom list), a find bar across all pages (Ctrl+F; F3 for the next match), a side panel of the
// report's groups (its outline) that shows the page a group starts on, and, when the caller
// gives one, an export of the report beside printing (B_Exporta, e.g. "Excel"), then "PDF"
// (B_PDF), which writes the pages on screen to a file through the library's PDF writer; both
// are in the pop-up menu too, and their buttons answer Alt and their underlined letter.
// Errors of a
// command (a page number that is not a whole number, a failure while generating or
// printing) go to the application's error display; the window stays open.
//
// The caller prepares the report (data open, layout arranged) and keeps it alive during
// Execute; the window only displays and prints it.

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;

namespace Ui {
class TCF_Preview7;
}

namespace r14::report {
class Report;
class ReportViewer;
} // namespace r14::report

namespace r14::forms {

class PreviewFindBar;
class PreviewOutline;
class TNumEdit;

class TCF_Preview7 : public QDialog
{
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget* parent = nullptr);
    ~TCF_Preview7() override;

    // Shows `Report` modally; returns when the window is closed.
    void Execute(r14::report::Report* Report);

    // Offers `command` beside B_Imprime under `caption`, before Execute; without it the window
    // has no export button. The command runs with this window as the parent of its dialogs;
    // what it throws goes to the error display and the window stays open.
    void setExportCommand(const QString& caption, const QString& toolTip,
                          std::function<void(QWidget* parent)> command);

    // The file name the "PDF" command proposes (without a folder); the report's document name
    // by default.
    void setPdfFileName(const QString& name) { FPdfFileName = name; }
    QString pdfFileName() const;

    // Whether the pages have been generated during this showing.
    bool Executed() const { return FExecuted; }

    r14::report::ReportViewer* ppViewer1() const;
    TNumEdit* NumEdit1() const;
    QComboBox* AdrockComboBox1() const;
    QLabel* L_Status() const;
    QToolButton* B_Sair() const;
    QToolButton* B_Imprime() const;
    QToolButton* B_Exporta() const;
    QToolButton* B_PDF() const;
    QToolButton* SpeedButton3() const;
    QToolButton* SpeedButton4() const;
    QToolButton* SpeedButton5() const;
    QToolButton* SpeedButton6() const;
    // The find bar (Ctrl+F opens it, F3 finds the next match).
    PreviewFindBar* FindBar() const;
    // The side panel of the report's groups (shown when the report has an outline).
    PreviewOutline* Indice() const;
    QMenu* PopupMenu1() const { return FPopupMenu1; }
    QAction* Exporta1() const;
    QAction* PDF1() const;

public Q_SLOTS:
    void B_SairClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_ExportaClick(QObject* Sender);
    void B_PDFClick(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);

protected:
    // Returns true when the key is consumed.
    bool NumEdit1KeyDown(QObject* Sender, QKeyEvent* Key);
    void FormShow(QObject* Sender);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int BottomPosition() const;
    void LastPage();
    // The tool bar is placed by hand: the export commands shown follow printing, the paging
    // and zoom groups follow them.
    void PlaceToolBar();
    // Sets the viewer's zoom from the zoom list's current entry.
    void AdrockComboBox1ApplyZoom();

    std::unique_ptr<Ui::TCF_Preview7> ui;
    QMenu* FPopupMenu1 = nullptr;
    PreviewFindBar* FFindBar = nullptr;
    PreviewOutline* FOutline = nullptr;
    QAction* FLocalizar1 = nullptr;
    QAction* FLocalizarProxima1 = nullptr;
    std::function<void(QWidget*)> FExportCommand;
    QString FPdfFileName;
    bool FExecuted = false;
};

} // namespace r14::forms
