#pragma once
// The preview's find bar: a text box, previous and next, and a "não encontrado" note.
//
// Typing finds the text (case-insensitive) across every page of the viewer and shows the first
// match from the current page on; Enter or "Próxima" goes to the next match, "Anterior" to the
// previous one, both round the report. Esc in the text box hides the bar (the window's own
// Esc, which closes it, does not see that key). The window opens the bar (Ctrl+F) with open()
// and moves on with findNext() (F3).

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace r14::report {
class ReportViewer;
}

namespace r14::forms {

class PreviewFindBar : public QWidget
{
    Q_OBJECT

public:
    PreviewFindBar(r14::report::ReportViewer* viewer, QWidget* parent = nullptr);

    QLineEdit* text() const { return m_text; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* previousButton() const { return m_previous; }
    // "não encontrado", shown while the text has no match.
    QLabel* note() const { return m_note; }

    // Shows the bar with the focus in its text, all of it selected.
    void open();
    // The next match; opens the bar when nothing has been looked for yet.
    void findNext();
    void findPrevious();

signals:
    // The bar was hidden from the keyboard; the window puts the focus back where it belongs.
    void closedByKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find();
    void showFound(bool found);

    r14::report::ReportViewer* m_viewer;
    QLineEdit* m_text;
    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_note;
};

} // namespace r14::forms
