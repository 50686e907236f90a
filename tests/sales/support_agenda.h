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

using tarvio::test::duploClique;
using tarvio::test::fotografar;
using tarvio::test::linhaCom;
using tarvio::test::processar;
using vendas::kHoje;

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
    /// Every row of an after-sales list (its invoice number in colunaNota) opens the file
    /// of that invoice's client, by the context menu and by the key; the rows hold more
    /// than one client.
    void conferirFichaPelaNota(tarvio::ui::Grid* grade, int colunaNota);
};

/// The texts of one column of a grid's data rows.
QStringList coluna(const tarvio::ui::Grid* grade, int col);

} // namespace tarvio::test::agenda

#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
