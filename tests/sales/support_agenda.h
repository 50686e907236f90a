#pragma once

#include "support_vendas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvio::ui {
class Grid;
}

namespace tarvio::test::agenda {

using vendas::fotografar;
using vendas::kHoje;
using vendas::processar;

/// The demo database of the sales tests, with helpers for the agenda's lists.
class AgendaTest : public vendas::VendasTest {
protected:
    /// The first row of a statement on the test's database.
    QVariantList linha(const QString& sql, const QVariantList& params = {});

    /// A new quotation of a client of the salesperson with its follow-up row;
    /// returns its code. A null date is written as the absent date 01/01/1900.
    int novoOrcamento(int vendedor, const QString& status, const QDate& d1, const QDate& d2 = {},
                      const QDate& d3 = {});
    /// A client of the salesperson (the first by code).
    int clienteDe(int vendedor);
};

/// The texts of one column of a grid's data rows.
QStringList coluna(const tarvio::ui::Grid* grade, int col);
/// The data row whose column holds the text; 0 when none.
int linhaCom(const tarvio::ui::Grid* grade, int col, const QString& texto);

} // namespace tarvio::test::agenda

#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tarvio::test::agenda {
/// Double-clicks a data row of a grid as a user would (on column 1).
void duploClique(tarvio::ui::Grid* grade, int linha);
} // namespace tarvio::test::agenda
