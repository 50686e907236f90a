// The client's file of the client with the most history, over 20 000 clients,
// 200 000 quotations and 100 000 invoices (with their orders, items, freight quotes
// and tickets): the whole screen opened for it, every tab loaded.
//
//   bench_ficha [--clientes=N] [--pasta=DIR] [--plano] [benchmark options]
#include "CadastrosSinteticos.h"
#include "ComandosDaCamada.h"
#include "PrepararTelas.h"
#include "Rodar.h"

#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"
#include "core/db/SqliteFunctions.h"
#include "prospecting/frmFichaCliente.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The fixed today of this benchmark. The generated dates count back from it and main sets the SQL
// clock to it, so the data keeps the same age whatever day the program runs.
const QDate kHoje{2024, 5, 15};

// The defaults keep the proportions that main applies for --clientes: 10 quotations, 5 invoices,
// 1.5 prospecting records and a quarter of a ticket per client. The number of sellers stays fixed.
struct Tamanho {
    int clientes = 20000;
    int orcamentos = 200000;
    int notas = 100000;
    int vendedores = 50;
    int prospeccoes = 30000;
    int chamados = 5000;
};

using tarvio::bench::Banco;
using tarvio::bench::data;
using tarvio::bench::texto;

// Client 1 buys and asks far more than the others: the file with the most history.
int clienteSorteado(const tarvio::bench::Sorteio& entre, int clientes) {
    // About one draw in 50 goes straight to client 1. Of 200 000 quotations that is some 4 000,
    // against about 10 for each other client.
    return entre(0, 49) == 0 ? 1 : entre(1, clientes);
}

// Fills a new database in dependency order: sellers and clients, quotations with their agenda
// rows, orders with invoices, items and freight, then tickets and prospecting. Errors reach main
// as exceptions.
void gerar(const QString& caminho, const Tamanho& t) {
    tarvio::bench::criarBase(caminho);
    const tarvio::bench::Sorteio entre = tarvio::bench::sorteio(29);
    Banco b(caminho);
    tarvio::bench::vendedoresEClientes(b, t.vendedores, t.clientes, entre);
    // Ties each client to one seller, so quotations and orders of the same client agree. With 50
    // sellers, client 1 gets seller 2, client 49 gets 50 and client 50 gets 1.
    auto vendedorDe = [&t](int cliente) { return 1 + cliente % t.vendedores; };

    // There is no column list, so the bindings below must follow the column order of the table.
    // The same holds for Cad_Notas and Cad_NotaItens.
    sqlite3_stmt* orc = b.preparar("insert into Cad_Orcamentos values(?, ?, ?, ?, ?, 'S')");
    sqlite3_stmt* age = b.preparar("insert into Mov_Agenda(Codigo, Tipo, Status, Ativo, Data_Agendada1, "
                                   "Situacao, Motivo, NomeConcorrente) "
                                   "values(?, 'O', ?, 'S', ?, ?, ?, '0')");
    for (int q = 0; q < t.orcamentos; ++q) {
        const int cliente = clienteSorteado(entre, t.clientes);
        // Dates spread over two years, from 17/05/2022 to 15/05/2024.
        const std::string quando = data(kHoje.addDays(-entre(0, 729)));
        sqlite3_bind_int(orc, 1, 100001 + q);
        sqlite3_bind_int(orc, 2, cliente);
        texto(orc, 3, quando);
        sqlite3_bind_double(orc, 4, entre(100, 200000));
        sqlite3_bind_int(orc, 5, vendedorDe(cliente));
        b.passo(orc);
        // Three quotations in four are closed. Only those carry a situation and a reason in the
        // agenda; open ones get empty texts. The agenda row repeats the code and date of its
        // quotation, which is what links the two.
        const bool fechado = entre(0, 3) > 0;
        sqlite3_bind_int(age, 1, 100001 + q);
        texto(age, 2, fechado ? "F" : "A");
        texto(age, 3, quando);
        texto(age, 4, fechado ? "FRA" : "");
        texto(age, 5, fechado ? "PRE" : "");
        b.passo(age);
    }

    sqlite3_stmt* ped =
        b.preparar("insert into Cad_Pedidos(Codigo, Nro_Nota, CFOP, Data_Emissao, Cliente_Codigo, "
                   "Valor_total, Transportadora, Codigo_Vendedor, Ativo) values(?, ?, '5102', ?, ?, ?, "
                   "'TRANSPORTADORA', ?, 'S')");
    sqlite3_stmt* nota = b.preparar("insert into Cad_Notas values(?, ?, ?, ?, ?, ?, 'S')");
    sqlite3_stmt* item = b.preparar("insert into Cad_NotaItens values(?, ?, 'REF', 1, ?, 0, ?, 'S')");
    sqlite3_stmt* frete = b.preparar(
        "insert into Mov_Frete(Codigo_Pedido, Num_Nota, Codigo_TRansportadora, Num_Cotacao, Prazo_Entrega, "
        "Valor_Frete, Ativo) values(?, ?, 1, 'COT', ?, ?, 'S')");
    for (int p = 0; p < t.notas; ++p) {
        // One number serves as order code, invoice number and invoice code, so the order, its
        // invoice, the items and the freight row all meet on it. The first is 500001, well clear
        // of the quotations that start at 100001.
        const int codigo = 500001 + p;
        const int cliente = clienteSorteado(entre, t.clientes);
        const std::string emissao = data(kHoje.addDays(-entre(0, 729)));
        // Order and invoice share this value, and each of the two items takes half, so the items
        // add up to the invoice total.
        const double valor = entre(100, 90000);
        sqlite3_bind_int(ped, 1, codigo);
        sqlite3_bind_int(ped, 2, codigo);
        texto(ped, 3, emissao);
        sqlite3_bind_int(ped, 4, cliente);
        sqlite3_bind_double(ped, 5, valor);
        texto(ped, 6, std::to_string(vendedorDe(cliente)));
        b.passo(ped);
        sqlite3_bind_int(nota, 1, codigo);
        sqlite3_bind_int(nota, 2, cliente);
        sqlite3_bind_int(nota, 3, codigo);
        texto(nota, 4, emissao);
        sqlite3_bind_double(nota, 5, valor);
        // Ten fixed digits followed by a ten-digit number that differs for each invoice: code
        // 500001 gives 1000500001.
        texto(nota, 6, "3524050000" + std::to_string(1000000000LL + codigo));
        b.passo(nota);
        for (int i = 1; i <= 2; ++i) {
            sqlite3_bind_int(item, 1, codigo);
            sqlite3_bind_int(item, 2, i);
            sqlite3_bind_double(item, 3, valor / 2);
            sqlite3_bind_double(item, 4, valor / 2);
            b.passo(item);
        }
        // Every third invoice has a freight quote, 33 334 of 100 000.
        if (p % 3 == 0) {
            sqlite3_bind_int(frete, 1, codigo);
            texto(frete, 2, std::to_string(codigo));
            texto(frete, 3, emissao);
            sqlite3_bind_double(frete, 4, entre(50, 900));
            b.passo(frete);
        }
    }

    sqlite3_stmt* sac =
        b.preparar("insert into Mov_SAC(CodigoNota, CodigoCliente, Situacao, CodigoLoginAbertura, "
                   "Data, hora, Ativo) values(?, ?, ?, 1, ?, '09:00:00', 'S')");
    sqlite3_stmt* passo =
        b.preparar("insert into Mov_SACItens(CodigoSAC, Referencia, CodigoStatusSAC, Descricao, "
                   "CodigoResponsavel, Data, hora, Ativo) values(?, 'REF', 1, 'PASSO', 1, ?, "
                   "'09:00:00', 'S')");
    // The insert into Mov_SAC gives no code, yet the steps refer to ticket c. This counts on the
    // table starting empty and numbering its rows 1, 2, 3 in the order they are inserted.
    for (int c = 1; c <= t.chamados; ++c) {
        // Tickets keep their date as dd/MM/yyyy text, so it is formatted here and not by data().
        const std::string dia =
            kHoje.addDays(-entre(0, 729)).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        // The range matches the invoice codes made above, so a ticket always points to an existing
        // invoice.
        sqlite3_bind_int(sac, 1, 500001 + entre(0, t.notas - 1));
        sqlite3_bind_int(sac, 2, clienteSorteado(entre, t.clientes));
        texto(sac, 3, entre(0, 2) ? "F" : "A");
        texto(sac, 4, dia);
        b.passo(sac);
        for (int k = 0; k < 2; ++k) {
            sqlite3_bind_int(passo, 1, c);
            texto(passo, 2, dia);
            b.passo(passo);
        }
    }
    // Prospecting clients are drawn with the same preference, so client 1 also has the longest
    // list there.
    tarvio::bench::prospeccoes(b, t.prospeccoes, t.vendedores, kHoje, entre,
                               [&](int) { return clienteSorteado(entre, t.clientes); });
    // Must stay last: SQLite rolls back what is still uncommitted when a connection closes, and
    // the screen reads the database through another connection.
    b.exec("COMMIT");
}

// Opens the file and handles the pending events before reading the clock, so work the screen has
// queued, such as painting, counts too. The result is in seconds, the unit SetIterationTime
// expects.
double medir(int cliente) {
    QElapsedTimer t;
    t.start();
    frmFichaCliente::Abrir(cliente);
    QApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    tarvio::bench::prepararTelas();
    QApplication app(argc, argv);
    Tamanho t;
    QString pasta;
    bool mostrarPlano = false;
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Scales the whole base: --clientes=2000 gives 20 000 quotations, 10 000 invoices, 3 000
        // prospecting records and 500 tickets.
        if (a.startsWith(QLatin1String("--clientes="))) {
            t.clientes = a.section('=', 1).toInt();
            t.orcamentos = t.clientes * 10;
            t.notas = t.clientes * 5;
            t.prospeccoes = t.clientes * 3 / 2;
            t.chamados = t.clientes / 4;
        } else if (a.startsWith(QLatin1String("--pasta="))) {
            pasta = a.section('=', 1);
        } else if (a == QLatin1String("--plano")) {
            mostrarPlano = true;
        } else {
            resto.push_back(argv[i]);
        }
    }
    // Also stops a value that is not a number, since toInt turns it into 0.
    if (t.clientes < t.vendedores) {
        std::fprintf(stderr, "--clientes deve ser ao menos %d\n", t.vendedores);
        return 1;
    }
    // Must come before the database path is built from pasta. The result is held until main ends.
    const auto temporaria = tarvio::bench::prepararPasta(pasta);
    tarvio::db::setSqlClock([] { return QDateTime(kHoje, QTime(10, 0)); });
    Module1::glngCodigoVendedor = 0;
    Module1::gstrCodigoUsuario = QStringLiteral("1");
    Module1::gstrNivelUsuario = QStringLiteral("Administração");

    const QString caminho = QDir(pasta).filePath(QStringLiteral("ficha.db"));
    // With --pasta the folder may hold the files of an earlier run. The -wal and -shm files go
    // too, as SQLite could otherwise find an old log beside a new database.
    for (const char* s : {"", "-wal", "-shm"})
        QFile::remove(caminho + QLatin1String(s));
    QElapsedTimer relogio;
    relogio.start();
    try {
        gerar(caminho, t);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "falha ao gerar a base: %s\n", ex.what());
        return 1;
    }
    std::printf("base sintética: %d clientes, %d orçamentos, %d notas, %d chamados; gerada em %.1f s\n",
                t.clientes, t.orcamentos, t.notas, t.chamados, relogio.nsecsElapsed() / 1e9);
    Module1::gobjConexao->close();
    Module1::gobjConexao->openSqliteFile(caminho, false);

    const int cliente = 1;
    // One opening outside the benchmark collects the SQL commands for the count and the plans.
    // Capturing is turned off afterwards so that it does not weigh on the timed openings.
    tarvio::bench::capturar(true);
    medir(cliente);
    const QStringList comandos = tarvio::bench::capturados();
    tarvio::bench::capturar(false);
    // Checks that the screen is really there and shows the requested client; otherwise the
    // benchmark could time an opening that failed.
    auto* ficha = tarvio::ui::ScreenRegistry::find<frmFichaCliente>();
    if (!ficha || ficha->cliente() != cliente) {
        std::fprintf(stderr, "a ficha não abriu\n");
        return 1;
    }
    if (mostrarPlano) {
        // The plans are read through a separate connection, closed before the timing starts.
        sqlite3* direto = tarvio::bench::abrirDireto(caminho);
        std::printf("\n-- planos (%d comandos)\n", int(comandos.size()));
        for (const QString& c : comandos)
            tarvio::bench::plano(direto, c);
        sqlite3_close(direto);
    }

    // In seconds, and larger than any real opening, so the first measurement replaces it. The
    // lambdas hold it by reference, and it is read after rodar returns.
    double melhor = 1e9;
    const bool rodou = tarvio::bench::rodar(resto, [&] {
        benchmark::RegisterBenchmark("Ficha/cliente com mais historia",
                                     [&](benchmark::State& st) {
                                         for (auto _ : st) {
                                             const double s = medir(cliente);
                                             melhor = std::min(melhor, s);
                                             // With UseManualTime the library reports this value
                                             // instead of its own clock, so the table and the
                                             // final line rest on the same measurements.
                                             st.SetIterationTime(s);
                                         }
                                     })
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    });
    if (!rodou)
        return 1;
    std::printf("\nficha do cliente %d: %.1f ms (meta: 150 ms); %d comandos\n", cliente, melhor * 1e3,
                int(comandos.size()));
    // Screens are closed and their events handled while the connection is still open, so no late
    // event finds it closed.
    tarvio::ui::ScreenRegistry::closeAll();
    QApplication::processEvents();
    Module1::gobjConexao->close();
    tarvio::db::setSqlClock({});
    return 0;
}
