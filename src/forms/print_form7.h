#pragma once
// TCF_Print_Form7: the base of every report window.
//
// Adds to TCF_Global_Form7 the tool-bar commands "&Visualiza", "&Imprime" and "&Sair", a
// printer set-up dialog (PrintDialog1), a pop-up menu with the same three commands
// (Print_PopupMenu: Ctrl+I, Ctrl+P, Ctrl+F4) and Preview, which shows a report in a
// TCF_Preview7 for the length of the call.
//
// The two report commands run through a guard (BotaoClicado): the field being edited is
// committed first (the focus leaves it, so its exit handling runs), a second command while
// one runs is dropped without a word, and the guard is released however the command ends.
// A SilentAbort ends a command quietly; any other error is shown by the application's error
// display (error_display.h) after the guard is released.
//
// Recipe for a report window:
//     class TF_MyReport : public TCF_Print_Form7 {
//     protected:
//         void B_VisualizaClick(QObject* Sender) override {
//             TCF_Print_Form7::B_VisualizaClick(Sender);
//             if (Sender == B_Visualiza()) ...preview...; else ...print...;
//         }
//     public:
//         TF_MyReport(QWidget* parent) : TCF_Print_Form7(parent) {
//             // One handler for both buttons (optional; by default B_Imprime runs
//             // B_ImprimeClick):
//             BindImprime([this](QObject* s) { B_VisualizaClick(s); });
//             AssignPrint_PopupMenu(this); // the menu and its shortcuts for the whole window
//         }
//     };
// The handlers always receive the button as Sender, also when the command came from the
// menu. Bindings are read once, when the window is created (FormCreate: first shown or
// first command, whichever comes first); later BindVisualiza/BindImprime calls are ignored.

#include "forms/global_form7.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace Ui {
class TCF_Print_Form7;
}

namespace r14::report {
class Report;
}

namespace r14::forms {

class TCF_Preview7;

// The preview window of the Preview call in progress; null outside one.
extern QPointer<TCF_Preview7> CF_Preview7;

class TCF_Print_Form7 : public TCF_Global_Form7
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TCF_Print_Form7(QWidget* parent = nullptr);
    ~TCF_Print_Form7() override;

    QToolButton* B_Visualiza() const;
    QToolButton* B_Imprime() const;
    QToolButton* B_Sair() const;
    QMenu* Print_PopupMenu() const { return FPrint_PopupMenu; }
    QAction* Visualiza1() const;
    QAction* Imprime1() const;
    QAction* Sair1() const;
    // The printer set-up dialog, made on first use (printer, copies, page range).
    QPrintDialog* PrintDialog1();

    // Makes Print_PopupMenu the pop-up menu of `control` (right click) and enables its
    // shortcuts while the focus is in `control` or one of its children.
    void AssignPrint_PopupMenu(QWidget* control);

public Q_SLOTS:
    virtual void ToolButton6Click(QObject* Sender);
    virtual void B_ConfiguraClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    // Do nothing here; report windows override them and call these first.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);

    void Visualiza1Click(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);

    // Shows `Report` (prepared by the caller) in a TCF_Preview7 made for this call; returns
    // when the user closes it. `prepare` sets the window up before it shows (e.g. the
    // report's export command).
    void Preview(QObject* Sender, r14::report::Report* Report,
                 const std::function<void(TCF_Preview7&)>& prepare = {});

protected:
    // Binds the handler that B_Visualiza / B_Imprime run (inside the guard). Call from the
    // derived constructor; the bindings are taken at creation.
    void BindVisualiza(TNotifyEvent handler);
    void BindImprime(TNotifyEvent handler);

    // Creation hook: takes the buttons' bindings as EventoVisualizaFilho / EventoImprimeFilho
    // and puts the guarded commands in their place. Runs once.
    virtual void FormCreate(QObject* Sender);

    // The guarded commands the two report buttons run. Errors end on the error display.
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);

    void showEvent(QShowEvent* event) override;

private:
    void EnsureCreated();
    void Executa(const TNotifyEvent& handler, QObject* Sender);

    std::unique_ptr<Ui::TCF_Print_Form7> ui;
    QMenu* FPrint_PopupMenu = nullptr;
    std::unique_ptr<QPrinter> FPrinter;
    QPointer<QPrintDialog> FPrintDialog1;

    // What each report button runs: its binding until creation, the guarded command after.
    TNotifyEvent FVisualizaOnClick;
    TNotifyEvent FImprimeOnClick;
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;
    bool BotaoClicado = false;
    bool FCreated = false;
};

} // namespace r14::forms
