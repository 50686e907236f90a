#pragma once

#include "support/TestSupport.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvio::ui {
class Grid;
}

namespace tarvio::test::agenda {

/// The day the demo data is built for and the SQL clock shows: a Wednesday.
inline const QDate kHoje{2024, 5, 15};

/// A test over a copy of the demo database (built once per process for kHoje), with
/// the clock fixed at kHoje and salesperson 1 logged in.
class AgendaTest : public TempProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs a statement on the test's database.
    QVariantList linha(const QString& sql, const QVariantList& params = {});
    QVariant valor(const QString& sql, const QVariantList& params = {});
    void executar(const QString& sql, const QVariantList& params = {});

    /// A new quotation of a client of the salesperson with its follow-up row;
    /// returns its code. A null date is written as the absent date 01/01/1900.
    int novoOrcamento(int vendedor, const QString& status, const QDate& d1, const QDate& d2 = {},
                      const QDate& d3 = {});
    /// A client of the salesperson (the first by code).
    int clienteDe(int vendedor);
};

/// Lets closed screens go away, as the event loop would.
void processar();
/// The texts of one column of a grid's data rows.
QStringList coluna(const tarvio::ui::Grid* grade, int col);
/// The data row whose column holds the text; 0 when none.
int linhaCom(const tarvio::ui::Grid* grade, int col, const QString& texto);
/// Writes a picture of the widget at 1366x768 to $TARVIO_SCREENSHOTS/<nome>.png when set.
void fotografar(QWidget* tela, const QString& nome);

} // namespace tarvio::test::agenda

#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tarvio::test::agenda {
/// Double-clicks a data row of a grid as a user would (on column 1).
void duploClique(tarvio::ui::Grid* grade, int linha);
} // namespace tarvio::test::agenda
