/*
 * Turns typing, Return, the two buttons and calls from the owning window into text searches on the
 * report viewer. New or edited text goes through find(), which prepares the viewer's search if
 * needed; stepping goes straight to the viewer while it holds a match and falls back to find()
 * otherwise. Both paths end in showFound(), which sets the "not found" note. The viewer holds the
 * match state, so the bar keeps none of its own.
 */
#include "forms/preview_find_bar.h"

#include "forms/error_display.h"
#include "forms/long_work.h"
#include "platform/report/report_viewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace r14::forms {

PreviewFindBar::PreviewFindBar(r14::report::ReportViewer* viewer, QWidget* parent)
    : QWidget(parent)
    , m_viewer(viewer)
    , m_text(new QLineEdit(this))
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
    , m_note(new QLabel(QStringLiteral("não encontrado"), this))
{
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(QStringLiteral("&Localizar:"), this);
    caption->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("FindText"));
    m_text->setClearButtonEnabled(true);
    m_text->installEventFilter(this);
    m_previous->setObjectName(QStringLiteral("FindPrevious"));
    m_previous->setToolTip(QStringLiteral("Ocorrência anterior"));
    m_previous->setText(QStringLiteral("Anterior"));
    m_previous->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_next->setObjectName(QStringLiteral("FindNext"));
    m_next->setToolTip(QStringLiteral("Próxima ocorrência (F3)"));
    m_next->setText(QStringLiteral("Próxima"));
    m_next->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    for (QToolButton* button : {m_previous, m_next}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // A click leaves the keyboard in the text box, so Return and Esc still reach it
        // afterwards.
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_note->setObjectName(QStringLiteral("FindNote"));
    m_note->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Hidden explicitly, so showing the bar does not bring the note up with it.
    m_note->hide();
    layout->addWidget(caption);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_note);
    layout->addStretch(1);

    connect(m_text, &QLineEdit::textEdited, this, [this] { find(); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(m_next, &QToolButton::clicked, this, [this] { findNext(); });
    connect(m_previous, &QToolButton::clicked, this, [this] { findPrevious(); });
}

void PreviewFindBar::open()
{
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    // The earlier text stays for a repeat search, and typing replaces it.
    m_text->selectAll();
}

void PreviewFindBar::find()
{
    runCommand(window(), [this] {
        // The first search lays out every page and reads their texts: the clerk sees it work.
        if (!m_viewer->isFindPrepared() && !m_text->text().isEmpty()) {
            LongWork work(window(), QStringLiteral("Preparando a busca..."));
            m_viewer->prepareFind(work.progress());
        }
        // Reached with an empty text too, so that clearing the box updates the note. If the
        // preparation throws, this is skipped and the note stays as it was.
        showFound(m_viewer->findText(m_text->text()));
    });
}

void PreviewFindBar::findNext()
{
    if (m_text->text().isEmpty()) {
        open();
        return;
    }
    // A text typed before the bar was hidden, or a report generated since, is looked for anew.
    if (!m_viewer->hasMatch())
        find();
    else
        showFound(m_viewer->findNext());
}

// Without a match this starts the same search as findNext(), so the first press does not step
// backwards.
void PreviewFindBar::findPrevious()
{
    if (!m_viewer->hasMatch())
        find();
    else
        showFound(m_viewer->findPrevious());
}

void PreviewFindBar::showFound(bool found)
{
    // An empty box is no failed search: "abc" without a match shows the note, deleting it all
    // hides it.
    m_note->setVisible(!found && !m_text->text().isEmpty());
}

bool PreviewFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Claimed before the window's Esc shortcut can close the preview.
        event->accept();
        // One Esc press can arrive twice, as ShortcutOverride and then as KeyPress; acting on the
        // second alone emits the signal once. Hiding comes first, so a listener that moves the
        // focus has the last word.
        if (event->type() == QEvent::KeyPress) {
            hide();
            emit closedByKey();
        }
        // Consumed in both forms: an Esc passed on from the box would reach the dialog and close
        // it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace r14::forms
