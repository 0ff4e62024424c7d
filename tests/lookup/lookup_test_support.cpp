/*
 * Gives the lookup dialog tests their data and their hands. The constructor fills a scratch SQLite
 * file with four small tables, opened through the library's connection so the dialogs query it as
 * they would a real database. The other functions act on a modal dialog from inside its own event
 * loop: a test queues its steps first, then makes the blocking call that runs them. Failures are
 * recorded and do not throw, so a test goes on to its own checks.
 */
#include "lookup_test_support.h"

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace r14::lookup::test {

LookupDatabase::LookupDatabase()
{
    const QString path = m_dir.file("lookup.db");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)); // an empty file is an empty database
    file.close();

    m_connection = std::make_unique<r14::db::Connection>();
    m_connection->setDriverId("SQLite");
    m_connection->params().setValue("Database", path);
    m_connection->open();

    execute("CREATE TABLE PRODUTO (CODIGO INTEGER, NOME VARCHAR(40))");
    // Each doubled apostrophe stores one, so row 3 reads COPO D'AGUA. AÇÃO and ACAO are separate
    // rows, which lets a test tell accented from plain spelling.
    execute(QString::fromUtf8(
        "INSERT INTO PRODUTO VALUES (1, 'ALCATRA'), (2, 'PICANHA'), (3, 'COPO D''AGUA'), "
        "(4, 'D''AVILA'), (5, 'AÇÃO'), (6, 'ACAO'), (7, 'MAMINHA'), (8, 'CUPIM')"));
    execute("CREATE TABLE FAMILIA (CODIGO INTEGER, DESCRICAO VARCHAR(40), ATIVO INTEGER)");
    execute("INSERT INTO FAMILIA VALUES (0, 'TODAS', 0), (10, 'TRASEIRO', 1), "
            "(20, 'DIANTEIRO', 1), (30, 'PONTA DE AGULHA', 0), (40, 'MIUDOS', 1)");
    execute("CREATE TABLE GRUPO (CODIGO INTEGER, NOME VARCHAR(40), SITUACAO INTEGER)");
    execute("INSERT INTO GRUPO VALUES (1, 'BOVINOS', 1), (2, 'SUINOS', 0), (3, 'OVINOS', 1)");
    execute("CREATE TABLE MARCA (SEL INTEGER, CODIGO INTEGER, NOME VARCHAR(40))");
    execute("INSERT INTO MARCA VALUES (0, 101, 'PRIMEIRO'), (0, 102, 'SEGUNDO'), "
            "(0, 103, 'TERCEIRO')");
}

// The tables are the fixture's, in SQLite's own SQL (multi-row VALUES): straight on the handle,
// not through the library's Oracle statements, whose trace must hold only the library's SQL.
void LookupDatabase::execute(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_connection->sqliteHandle(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << "fixture statement failed: " << (error ? error : "") << "\n" << qPrintable(sql);
    // SQLite allocates the message, so its own function frees it; after a success the pointer is
    // still null, which sqlite3_free accepts.
    sqlite3_free(error);
}

void whenShown(QWidget* dialog, std::function<void()> steps)
{
    // A zero timer fires once an event loop runs, here the one the modal call starts. With the
    // dialog as context, the steps are dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, steps = std::move(steps)] {
        if (!dialog->isVisible()) {
            ADD_FAILURE() << "the dialog did not show";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        steps();
        // The steps often close the dialog themselves, by Enter or Esc, so it is rejected only
        // when still visible.
        if (dialog->isVisible()) {
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        }
    });
}

bool pickNextEntryWithEnter(QComboBox* list)
{
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* entries = list->view();
    QTest::keyClick(entries, Qt::Key_Down);
    QTest::keyClick(entries, Qt::Key_Return);
    return !entries->isVisible();
}

void answerMessageBox(QString* text)
{
    // Must be called before the action that raises the box, since that action blocks until the box
    // is answered; `text` has to live until then.
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        *text = box->text();
        box->accept();
    });
}

} // namespace r14::lookup::test
