#pragma once

// The registers the benchmarks' synthetic databases share: the schema through the
// access layer, then salespeople, clients and prospecting contacts straight into the
// file.
#include "BancoDireto.h"

#include "core/BaseSchema.h"
#include "core/db/Connection.h"

#include <QDate>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace tarvio::bench {

/// A random whole number from a to b, both included.
using Sorteio = std::function<int(int, int)>;

/// The same numbers on every run for the same seed.
inline Sorteio sorteio(unsigned semente) {
    auto r = std::make_shared<std::mt19937>(semente);
    return [r](int a, int b) { return a + int((*r)() % unsigned(b - a + 1)); };
}

inline std::string data(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toStdString();
}

/// The schema and its seed rows in a new file.
inline void criarBase(const QString& caminho) {
    tarvio::db::Connection conn;
    conn.openSqliteFile(caminho, true);
    tarvio::schema::Criar(conn);
    tarvio::schema::Semear(conn);
}

/// Salespeople 1 to `vendedores`; client i belongs to salesperson 1 + i % vendedores,
/// half have a trade name (the lists fall back to the legal name), and with
/// `inativoACada` above zero every such client is inactive.
inline void vendedoresEClientes(Banco& b, int vendedores, int clientes, const Sorteio& entre,
                                int inativoACada = 0) {
    sqlite3_stmt* ven = b.preparar("insert into Cad_Vendedores values(?, ?, ?, 'S')");
    for (int i = 1; i <= vendedores; ++i) {
        sqlite3_bind_int(ven, 1, i);
        texto(ven, 2, "VENDEDOR " + std::to_string(i));
        texto(ven, 3, "REGIAO " + std::to_string(i % 9));
        b.passo(ven);
    }
    sqlite3_stmt* cli =
        b.preparar("insert into Cad_Clientes values(?, ?, ?, ?, ?, ?, ?, ?, 'SP', '11', ?, ?, ?, "
                   "'S', ?, ?)");
    for (int i = 1; i <= clientes; ++i) {
        const std::string n = std::to_string(i);
        sqlite3_bind_int(cli, 1, i);
        texto(cli, 2, "LABORATORIO CLIENTE " + n + " LTDA");
        texto(cli, 3, inativoACada > 0 && i % inativoACada == 0 ? "I" : "A");
        sqlite3_bind_double(cli, 4, 1000.0 * entre(10, 200));
        texto(cli, 5, "compras" + n + "@cliente.com.br");
        texto(cli, 6, "RUA " + std::to_string(i % 300));
        texto(cli, 7, std::to_string(entre(1, 3000)));
        texto(cli, 8, "CIDADE " + std::to_string(i % 400));
        texto(cli, 9, std::to_string(3000000 + i % 1000000));
        texto(cli, 10, "VENDEDOR " + std::to_string(1 + i % vendedores));
        sqlite3_bind_int(cli, 11, 1 + i % vendedores);
        texto(cli, 12, i % 2 ? "LAB " + n : std::string());
        texto(cli, 13, std::to_string(10000000000000LL + i));
        b.passo(cli);
    }
}

/// `quantos` prospecting contacts, contact i of salesperson 1 + i % vendedores with a
/// client `clienteDe(vendedor)`, scheduled within a year before and a month after
/// `hoje`, a third of them open.
inline void prospeccoes(Banco& b, int quantos, int vendedores, const QDate& hoje, const Sorteio& entre,
                        const std::function<int(int)>& clienteDe) {
    sqlite3_stmt* pro =
        b.preparar("insert into Mov_Prospeccao(CodigoVendedor, Motivo, DataHora, Tipo, CodCliente, "
                   "Status, Data_Agendada1, Observacoes, Ativo) values(?, ?, ?, 1, ?, ?, ?, ?, 'S')");
    for (int i = 0; i < quantos; ++i) {
        const int vendedor = 1 + i % vendedores;
        const QDate agendada = hoje.addDays(entre(-365, 30));
        sqlite3_bind_int(pro, 1, vendedor);
        sqlite3_bind_int(pro, 2, entre(1, 6));
        texto(pro, 3, data(agendada.addDays(-7)));
        sqlite3_bind_int(pro, 4, clienteDe(vendedor));
        texto(pro, 5, entre(0, 2) == 0 ? "A" : "F");
        texto(pro, 6, agendada.toString(QStringLiteral("yyyy-MM-dd 10:30:00")).toStdString());
        texto(pro, 7, "CONTATO " + std::to_string(i));
        b.passo(pro);
    }
}

} // namespace tarvio::bench
