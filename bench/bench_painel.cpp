// The results board on 200 000 quotations and 20 000 clients: the whole board (its
// five statements through the access layer, read into the charts' values), each
// chart's statement through the layer and the same translated statement run by SQLite
// itself, and a drill-down of 10 000 rows.
//
// With --indice-data the base also gets an index on the quotation date, which the
// schema does not have: the plans show every chart scanning the quotations for the
// period, and this shows what such an index would be worth.
//
//   bench_painel [--orcamentos=N] [--pasta=DIR] [--plano] [--indice-data] [benchmark options]
#include "CadastrosSinteticos.h"
#include "ComandosDaCamada.h"
#include "Rodar.h"

#include "core/Module1.h"
#include "core/PainelResultados.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"
#include "core/db/SqliteFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The day the run takes as today. The generated dates, the filters and the SQL clock set in main
// derive from it, so the same rows fall in each period whenever the benchmark runs. It stands
// first because kAno and kNoventa are initialised from it.
const QDate kHoje{2024, 5, 15};
// Written in the agenda's date columns where no date is set, so they hold a value and not null.
const QDate kSemData{1900, 1, 1};

// Sizes of the base. gerar divides orcamentos by doVendedor and takes remainders by the result, so
// doVendedor must be at least 1 and no larger than orcamentos.
struct Tamanho {
    int orcamentos = 200000;
    int clientes = 20000;
    int vendedores = 50;
    int concorrentes = 40;
    int doVendedor = 20000; // salesperson 1's, over two years: 10 000 in the last one
};

using tarvio::bench::data;
using tarvio::bench::texto;

// Quotations over two years with the outcomes the follow-up screens record: most
// decided, some open, a few with the supervisor.
void gerar(const QString& caminho, const Tamanho& t) {
    tarvio::bench::criarBase(caminho);
    const tarvio::bench::Sorteio entre = tarvio::bench::sorteio(31);
    tarvio::bench::Banco b(caminho);
    tarvio::bench::vendedoresEClientes(b, t.vendedores, t.clientes, entre);
    sqlite3_stmt* con = b.preparar("insert into Cad_Concorrentes(Nome, Telefone, Ativo) values(?, '', 'S')");
    for (int i = 1; i <= t.concorrentes; ++i) {
        texto(con, 1, "CONCORRENTE " + std::to_string(i));
        b.passo(con);
    }
    static const char* const motivos[] = {"CLI", "CON", "LIM", "DES", "PRE", "EST"};
    sqlite3_stmt* orc = b.preparar("insert into Cad_Orcamentos values(?, ?, ?, ?, ?, 'S')");
    // Run once for each quotation, with the same code, so every quotation has exactly one agenda
    // row.
    sqlite3_stmt* age = b.preparar(
        "insert into Mov_Agenda(Codigo, Tipo, Status, Ativo, Data_Agendada1, Data_Agendada2, Data_Agendada3, "
        "Data, Situacao, Motivo, NomeConcorrente) values(?, 'O', ?, 'S', ?, ?, ?, ?, ?, ?, ?)");
    // With the defaults this is 200000 / 20000 = 10, so every tenth quotation is salesperson 1's.
    // The others go to 2 through 50: q = 11 gives 2 + 11 % 49 = 13.
    const int passo = t.orcamentos / t.doVendedor;
    for (int q = 0; q < t.orcamentos; ++q) {
        const int codigo = 100001 + q;
        // Counting from 0, salesperson 1's quotation n lies n * 730 / 20000 days back: n = 9999
        // gives 364, the oldest day in kAno, and n = 10000 gives 365, just outside. That is where
        // the 10 000 rows of the drill-down come from. 730LL keeps the product from overflowing an
        // int at large sizes.
        const int vendedor = q % passo == 0 ? 1 : 2 + q % (t.vendedores - 1);
        // Salesperson 1's spread evenly, so a year holds half of them.
        const QDate dia = q % passo == 0 ? kHoje.addDays(-int((q / passo) * 730LL / t.doVendedor))
                                         : kHoje.addDays(-entre(0, 729));
        // k chooses the outcome: 0 to 34 SUC, 35 to 59 FRA with a motive and a competitor, 60 to
        // 69 LEV, 70 to 84 status A, 85 to 91 status S, 92 to 99 status R. A and R also get a
        // first scheduled date after the quotation's own; the others keep kSemData.
        const int k = entre(0, 99);
        const char* status = "F";
        const char* situacao = "";
        std::string motivo, concorrente = "0";
        QDate d1 = kSemData;
        if (k < 35) {
            situacao = "SUC";
        } else if (k < 60) {
            situacao = "FRA";
            motivo = motivos[entre(0, 5)];
            concorrente = std::to_string(entre(0, t.concorrentes));
        } else if (k < 70) {
            situacao = "LEV";
        } else if (k < 85) {
            status = "A";
            situacao = k < 78 ? "" : "EST";
            d1 = dia.addDays(entre(1, 40));
        } else if (k < 92) {
            status = "S";
            situacao = "NEV";
        } else {
            status = "R";
            situacao = "NEV";
            d1 = dia.addDays(entre(1, 20));
        }
        sqlite3_bind_int(orc, 1, codigo);
        sqlite3_bind_int(orc, 2, 1 + (q % t.clientes));
        texto(orc, 3, data(dia));
        sqlite3_bind_double(orc, 4, entre(100, 200000));
        sqlite3_bind_int(orc, 5, vendedor);
        b.passo(orc);
        sqlite3_bind_int(age, 1, codigo);
        texto(age, 2, status);
        texto(age, 3, data(d1));
        texto(age, 4, data(kSemData));
        texto(age, 5, data(kSemData));
        texto(age, 6, data(dia));
        // For k from 70 to 77 situacao is empty and the column gets null. It must be bound
        // explicitly, because resetting a prepared statement does not clear the previous row's
        // value.
        if (*situacao)
            texto(age, 7, situacao);
        else
            sqlite3_bind_null(age, 7);
        texto(age, 8, motivo);
        texto(age, 9, concorrente);
        b.passo(age);
    }
    // Ends the transaction the inserts ran in; rows not committed would be lost when the
    // connection closes.
    b.exec("COMMIT");
}

// From 364 days back to today, which is 365 days counting both ends.
const tarvio::painel::Filtro kAno{kHoje.addDays(-364), kHoje, 0};
const tarvio::painel::Filtro kNoventa = tarvio::painel::filtroPadrao(kHoje);

using G = tarvio::painel::Grafico;
// Parallel to kNomes: main pairs them by index in a loop of five, so a new chart needs the same
// position in both and a higher count there.
const G kGraficos[] = {G::Funil, G::Meses, G::Motivos, G::Concorrentes, G::Vendedores};
const char* const kNomes[] = {"funil", "meses", "motivos", "concorrentes", "vendedores"};

// main sets caminho and direto before the benchmarks run. The direct runs are handed falhas, which
// main reports at the end.
struct Estado {
    QString caminho;
    sqlite3* direto = nullptr;
    QStringList falhas;
};
Estado& estado() {
    static Estado e;
    return e;
}

// The statement text as the layer builds it, and its bound values.
struct Texto {
    QString sql;
    QVariantList valores;
};
// Gets the SQL by running the query once through the layer, which leaves its text in
// Module1::gstrSQL; the text is copied at once, before another query can replace it. The layer's
// connection must already be open.
Texto textoDe(const tarvio::Listagem& c) {
    Dados().Consultar(c);
    Texto t{Module1::gstrSQL, {}};
    for (const SqlParam& p : c.valores)
        t.valores << p.value;
    return t;
}

// Loads the whole board anew in each pass. The quotation count shown beside the time comes from a
// separate query after the loop, outside the measured time.
void BM_PainelInteiro(benchmark::State& s, tarvio::painel::Filtro f) {
    for (auto _ : s) {
        const tarvio::painel::Painel p = tarvio::painel::carregar(f, kHoje);
        benchmark::DoNotOptimize(p.funil[0].quantidade);
    }
    s.counters["orcamentos"] = double(tarvio::painel::funil(f)[0].quantidade);
}

// The query description is built once before the loop, so the passes time the layer running it and
// counting its rows.
void BM_GraficoCamada(benchmark::State& s, G g) {
    const tarvio::Listagem c = tarvio::painel::consultaDoGrafico(g, kAno, kHoje);
    for (auto _ : s)
        benchmark::DoNotOptimize(Dados().Consultar(c).recordCount());
}

// textoDe goes through the layer before the loop starts, so that cost stays out of the time and
// the loop holds the direct run alone.
void BM_GraficoSqlite(benchmark::State& s, G g) {
    const Texto t = textoDe(tarvio::painel::consultaDoGrafico(g, kAno, kHoje));
    for (auto _ : s)
        benchmark::DoNotOptimize(
            tarvio::bench::executarDireto(estado().direto, t.sql, t.valores, estado().falhas));
}

// Both drill-down benchmarks take their cut from here, so they ask for the same rows.
tarvio::painel::Recorte doVendedorUm() {
    tarvio::painel::Recorte r;
    r.tipo = tarvio::painel::Recorte::Tipo::Vendedor;
    r.vendedor = 1;
    return r;
}

// The linhas counter gives the real size of the result. It is 10 000 with the default sizes;
// --orcamentos=50000 leaves 5 000 quotations to salesperson 1 and 2 500 of them in the year, while
// the benchmark keeps its name.
void BM_Detalhe10000(benchmark::State& s) {
    int linhas = 0;
    for (auto _ : s) {
        tarvio::db::Recordset rs = tarvio::painel::detalhe(kAno, doVendedorUm(), kHoje);
        // Every value read as the grid reads it.
        for (; !rs.eof(); rs.moveNext())
            for (int k = 0; k < rs.fieldCount(); ++k)
                benchmark::DoNotOptimize(rs.field(k));
        linhas = rs.recordCount();
    }
    s.counters["linhas"] = linhas;
}

void BM_Detalhe10000Sqlite(benchmark::State& s) {
    const Texto t = textoDe(tarvio::painel::consultaDetalhe(kAno, doVendedorUm(), kHoje));
    int linhas = 0;
    for (auto _ : s)
        linhas = tarvio::bench::executarDireto(estado().direto, t.sql, t.valores, estado().falhas);
    s.counters["linhas"] = linhas;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Tamanho t;
    QString pasta;
    bool mostrarPlano = false;
    bool indiceData = false;
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--orcamentos="))) {
            t.orcamentos = a.section('=', 1).toInt();
            // Clients and salesperson 1's share follow the quotations at one tenth, the proportion
            // of the defaults. The lower bounds keep small bases valid: gerar cannot divide by a
            // zero share.
            t.clientes = std::max(t.vendedores, t.orcamentos / 10);
            t.doVendedor = std::max(1, t.orcamentos / 10);
        } else if (a.startsWith(QLatin1String("--pasta="))) {
            pasta = a.section('=', 1);
        } else if (a == QLatin1String("--plano")) {
            mostrarPlano = true;
        } else if (a == QLatin1String("--indice-data")) {
            indiceData = true;
        } else {
            resto.push_back(argv[i]);
        }
    }
    const auto temporaria = tarvio::bench::prepararPasta(pasta);
    // Statements that ask SQL for the current time get 10:00 on kHoje, in line with the generated
    // dates.
    tarvio::db::setSqlClock([] { return QDateTime(kHoje, QTime(10, 0)); });

    Estado& e = estado();
    e.caminho = QDir(pasta).filePath(QStringLiteral("painel.db"));
    for (const char* s : {"", "-wal", "-shm"})
        QFile::remove(e.caminho + QLatin1String(s));
    QElapsedTimer relogio;
    relogio.start();
    try {
        gerar(e.caminho, t);
        // Created after gerar has committed and closed its connection, and before the two measured
        // connections open, so both plan their statements with the index in place.
        if (indiceData) {
            tarvio::bench::Banco b(e.caminho);
            b.exec("create index ix_Cad_Orcamentos_Data on Cad_Orcamentos(Data_Orcamento)");
            b.exec("COMMIT");
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "falha ao gerar a base: %s\n", ex.what());
        return 1;
    }
    std::printf("base sintética: %d orçamentos, %d clientes; gerada em %.1f s\n", t.orcamentos, t.clientes,
                relogio.nsecsElapsed() / 1e9);
    // Both connections can share one file because the benchmarks just read it. The layer's has to
    // be open before the first textoDe call below.
    Module1::gobjConexao->openSqliteFile(e.caminho, false);
    e.direto = tarvio::bench::abrirDireto(e.caminho);
    if (!e.direto) {
        std::fprintf(stderr, "falha ao abrir a base direto\n");
        return 1;
    }
    // Printed ahead of the benchmarks, so it adds nothing to their times.
    if (mostrarPlano) {
        for (G g : kGraficos)
            tarvio::bench::plano(e.direto, textoDe(tarvio::painel::consultaDoGrafico(g, kAno, kHoje)).sql);
        tarvio::bench::plano(e.direto,
                             textoDe(tarvio::painel::consultaDetalhe(kAno, doVendedorUm(), kHoje)).sql);
    }

    benchmark::RegisterBenchmark("painel/inteiro/90dias", BM_PainelInteiro, kNoventa)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("painel/inteiro/365dias", BM_PainelInteiro, kAno)
        ->Unit(benchmark::kMillisecond);
    // The two versions of a chart are registered one after the other, which puts them on
    // neighbouring lines of the report.
    for (int i = 0; i < 5; ++i) {
        benchmark::RegisterBenchmark((std::string("painel/") + kNomes[i] + "/camada").c_str(),
                                     BM_GraficoCamada, kGraficos[i])
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("painel/") + kNomes[i] + "/sqlite").c_str(),
                                     BM_GraficoSqlite, kGraficos[i])
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("painel/detalhe10000/camada", BM_Detalhe10000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("painel/detalhe10000/sqlite", BM_Detalhe10000Sqlite)
        ->Unit(benchmark::kMillisecond);

    // Initialize removes the options it recognises from resto and lowers n to match, hence the
    // count passed by address.
    int n = int(resto.size());
    benchmark::Initialize(&n, resto.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A refused statement ends early and would pass for a fast one, so the failures are listed
    // below the times.
    tarvio::bench::relatarFalhas(e.falhas);
    sqlite3_close(e.direto);
    return 0;
}
