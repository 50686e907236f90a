#pragma once

#include "support/TestDatabase.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

namespace tarvio::ui {
class Grid;
}

namespace tarvio::test {

/// A test over a copy of the demo database built for a given day (once per process
/// and day), opened as the main database, with the SQL clock fixed at 10:00 of that day.
class DemoTest : public TempProgramTest {
protected:
    void abrirDemo(const QDate& dia);
    void TearDown() override;

    /// The first value of the first row (null when none).
    QVariant valor(const QString& sql, const QVariantList& params = {});
    QList<QVariantList> linhas(const QString& sql, const QVariantList& params = {});
    void executar(const QString& sql, const QVariantList& params = {});
    /// A statement as it stands, past the translation (a trigger's body).
    void executarNoSqlite(const QString& sql) { tarvio::test::executarNoSqlite(sql); }
};

/// Lets closed screens go away and pending events run, as the event loop would.
void processar();
/// A real double-click on a data row (from 1) of a grid, its window shown: the first
/// press picks the cell, the second one opens it.
void duploClique(tarvio::ui::Grid* grade, int linha);
/// A key pressed on a data row (from 1) of a grid as a user presses it: its window
/// shown and active, the grid focused with that row current, the key sent to the
/// focused control (so the screen sees it first). False when the grid could not
/// get the focus.
bool teclaNaLinha(tarvio::ui::Grid* grade, int linha, int tecla);
/// The first data row whose column holds the text (blanks around it ignored); 0 when none.
int linhaCom(const tarvio::ui::Grid* grade, int coluna, const QString& texto);
/// Writes a picture of the screen, in the program's look, at 1366x768 to
/// $TARVIO_SCREENSHOTS/<nome>.png when that is set.
void fotografar(QWidget* tela, const QString& nome);

} // namespace tarvio::test
