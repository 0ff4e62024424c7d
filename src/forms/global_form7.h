#pragma once
// TCF_Global_Form7: the base of the library's working windows.
//
// Gives every descendant the white tool-bar strip across the top (descendants add their
// buttons to ToolBar1 at fixed positions) and a client area below it, and makes Enter move
// through the fields as Tab does: the form sees every key before the focused control
// (FormKeyPress). In a data grid (a QTableView) Enter instead moves the current column one
// to the right, wrapping from the last column to the first, and still reaches the grid.
//
// SetFlagField / SetFlagKey set how the fields of an in-memory result take part in generated
// updates (provider flags).
//
// Window: fixed size (615 x 335 unless a descendant sets its own with setFixedSize),
// centred on the window it opens over (the host's) or on the screen, caption
// "<Inserir um Título>" for descendants to replace. Esc does not close it
// (a QDialog's reject-on-Esc is switched off); closing is the descendant's command.
//
// Recipe for a descendant:
//     class TF_Foo : public TCF_Global_Form7 {
//         TF_Foo(QWidget* parent) : TCF_Global_Form7(parent) {
//             auto* content = new QWidget;        // or a form built from its own .ui
//             ClientArea()->layout()->addWidget(content);
//             setWindowTitle(u"..."_s);
//         }
//     };

#include "platform/db/mem_dataset.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QFrame;
class QKeyEvent;
class QTableView;

namespace Ui {
class TCF_Global_Form7;
}

namespace r14::forms {

class TCF_Global_Form7 : public QDialog
{
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);
    ~TCF_Global_Form7() override;

    QFrame* Panel_ToolBar() const;
    QWidget* ToolBar1() const;
    // Where descendants put their controls; it has a QVBoxLayout without margins.
    QWidget* ClientArea() const;

    // Each named field gets exactly `Flags` and stops being required. A name the dataset does
    // not have throws its DbError; the fields before it keep their new flags.
    static void SetFlagField(r14::db::MemDataset& DataSet, const QStringList& Field,
                             r14::db::ProviderFlags Flags);
    // With at least one name: the named fields (exact, case-sensitive match) get exactly
    // pfInUpdate, pfInWhere and pfInKey; every other field loses pfInWhere only. With no
    // names nothing changes.
    static void SetFlagKey(r14::db::MemDataset& DataSet, const QStringList& Keys);

    // Opens centred on the window it opens over, or on the screen.
    void setVisible(bool visible) override;

protected:
    // Every key pressed in the window, before the focused control sees it. Returns true when
    // the key is swallowed. Descendants that extend it call this one first.
    virtual bool FormKeyPress(QObject* Sender, QKeyEvent* Key);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void MoveToNextColumn(QTableView* grid);

    std::unique_ptr<Ui::TCF_Global_Form7> ui;
};

} // namespace r14::forms
