/*
 * Checks the results panel's totals and drill-downs against a small set of quotations whose
 * figures can be worked out by hand. The fixture opens a fresh database for a test and stores each
 * Orcamento as a quotation row plus an agenda row of the same code. The tests then ask for the
 * funnel, the months, reasons, competitors and salespeople, and for the detail lists behind them.
 * All the expected numbers come from orcamentos(), so a row changed there shifts the figures in
 * several tests at once.
 */
#include "core/BaseSchema.h"
#include "core/Module1.h"
#include "core/PainelResultados.h"
#include "core/ResultadoOrcamento.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvio::painel;

namespace {

// The day against which overdue is judged: 303, scheduled for the 14th, is late, and 302, for the
// 20th, is not yet.
const QDate kHoje{2024, 5, 15};
// Salesperson 0 means no restriction. Both end days belong to the period, as the one-day case of
// the funnel test shows.
const Filtro kPeriodo{{2024, 4, 1}, {2024, 5, 31}, 0};

// One value feeds two tables: code, salesperson, date, value and ativo go to Cad_Orcamentos, the
// rest to Mov_Agenda under the same code.
struct Orcamento {
    int codigo;
    int vendedor;
    QDate data;
    double valor;
    const char* status;
    const char* situacao; // nullptr: nothing recorded
    const char* motivo;
    int concorrente;
    QDate agendada1;
    const char* ativo = "S";
};

// Known by hand. Losses 101-111 against competitors 1-11 (value 100 times the
// competitor), so competitor 1 is the eleventh and only in "Outros"; no loss has the
// motives CON, LIM, DES or EST; salesperson 3 has no quotation in the period.
QList<Orcamento> orcamentos() {
    // Both dates lie inside kPeriodo but in different months, which gives porMes two entries to
    // return.
    const QDate abr{2024, 4, 10}, mai{2024, 5, 3};
    const QDate s = tarvio::kSemData;
    QList<Orcamento> o;
    // Sums to expect: April 100+...+600 = 2100 in six losses, May 700+...+1100 = 4500 in five; PRE
    // 100+...+500 = 1500, CLI 600+...+1100 = 5100.
    for (int k = 1; k <= 11; ++k)
        o.append({100 + k, k <= 6 ? 1 : 2, k <= 6 ? abr : mai, 100.0 * k, "F", "FRA", k <= 5 ? "PRE" : "CLI",
                  k, s});
    o.append({201, 1, abr, 1000, "F", "SUC", "", 0, s});
    o.append({202, 2, mai, 2000, "F", "SUC", "", 0, s});
    o.append({203, 1, mai, 500, "F", "SUC", "", 0, s});
    o.append({301, 1, mai, 10, "A", nullptr, "", 0, {2024, 5, 10}}); // overdue
    o.append({302, 2, mai, 20, "A", "EST", "", 0, {2024, 5, 20}});   // due later
    o.append({303, 2, abr, 30, "R", "NEC", "", 0, {2024, 5, 14}});   // overdue
    o.append({304, 1, abr, 40, "A", "VDI", "", 0, s});               // no date: due
    o.append({401, 2, mai, 50, "S", "NEV", "", 0, s});
    // The value 9999 exceeds the sum of most expected totals, so a row leaking in from outside the
    // period is easy to recognise in a failure.
    o.append({501, 1, {2024, 3, 31}, 9999, "F", "SUC", "", 0, s});   // before the period
    o.append({502, 1, {2024, 6, 1}, 9999, "F", "FRA", "PRE", 2, s}); // after it
    // The "N" goes to the quotation alone. Its agenda row is still stored with Ativo 'S', so the
    // quotation's own flag has to exclude it.
    o.append({601, 1, mai, 7777, "F", "SUC", "", 0, s, "N"});        // removed
    return o;
}

class PainelResultadosTest : public tarvio::test::TempProgramTest {
protected:
    void SetUp() override {
        TempProgramTest::SetUp();
        Module1::reset();
        // The panel functions take no connection, so the rows must go into the shared one of
        // Module1.
        auto& db = *Module1::gobjConexao;
        db.openSqliteFile(rootDir() + "/painel.db", true);
        tarvio::schema::Criar(db);
        for (const char* v : {"1,'ANA'", "2,'BRUNO'", "3,'CARLA'"})
            db.execute(QStringLiteral("insert into Cad_Vendedores(Codigo,Nome,Ativo) values(%1,'S')").arg(v));
        // No code is given, so the database numbers the competitors. The tests count on 1 to 12 in
        // insertion order: competitor 3 must be "CONC 03". The twelfth has no loss and must not be
        // listed.
        for (int k = 1; k <= 12; ++k)
            db.execute("insert into Cad_Concorrentes(Nome,Ativo) values(?,'S')",
                       {QStringLiteral("CONC %1").arg(k, 2, 10, QLatin1Char('0'))});
        db.execute("insert into Cad_Clientes(Codigo,Cliente_Nome,Ativo) values(9,'HOSPITAL X','S')");
        for (const Orcamento& o : orcamentos()) {
            db.execute("insert into Cad_Orcamentos(Codigo,Codigo_Cliente,Data_Orcamento,Valor_Orcamento,"
                       "Codigo_Vendedor,Ativo) values(?,9,?,?,?,?)",
                       {o.codigo, o.data, o.valor, o.vendedor, QString::fromLatin1(o.ativo)});
            // Tipo 'O' marks the agenda row of a quotation. NomeConcorrente receives the
            // competitor's code as text, "0" where there was no loss, and a nullptr situacao is
            // stored as SQL null instead of an empty string.
            db.execute("insert into Mov_Agenda(Codigo,Tipo,Status,Ativo,Situacao,Motivo,NomeConcorrente,"
                       "Data_Agendada1,Data_Agendada2,Data_Agendada3) values(?,'O',?,'S',?,?,?,?,?,?)",
                       {o.codigo, QString::fromLatin1(o.status),
                        o.situacao ? QVariant(QString::fromLatin1(o.situacao)) : QVariant(),
                        QString::fromLatin1(o.motivo), QString::number(o.concorrente), o.agendada1,
                        tarvio::kSemData, tarvio::kSemData});
        }
        // An agenda note sharing a quotation's code is not a quotation.
        db.execute("insert into Mov_Agenda(Codigo,Tipo,Status,Ativo,Situacao,Motivo) "
                   "values(201,'A','A','S','FRA','PRE')");
    }
};

using T = Total;

TEST_F(PainelResultadosTest, FunilPorPeriodoEVendedor) {
    const struct {
        const char* caso;
        Filtro filtro;
        std::array<Total, kEtapas> esperado;
    } casos[] = {
        {"todos", kPeriodo, {T{19, 10250}, T{18, 10240}, T{3, 3500}, T{11, 6600}, T{4, 100}, T{1, 50}}},
        {"um vendedor",
         {kPeriodo.de, kPeriodo.ate, 2},
         {T{9, 6600}, T{9, 6600}, T{1, 2000}, T{5, 4500}, T{2, 50}, T{1, 50}}},
        {"vendedor sem orçamento", {kPeriodo.de, kPeriodo.ate, 3}, {}},
        {"período sem orçamento", {{2023, 1, 1}, {2023, 12, 31}, 0}, {}},
        {"um dia, ambos os extremos",
         {{2024, 3, 31}, {2024, 3, 31}, 0},
         {T{1, 9999}, T{1, 9999}, T{1, 9999}, T{}, T{}, T{}}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(funil(c.filtro), c.esperado) << c.caso;
}

TEST_F(PainelResultadosTest, GanhosEPerdidosPorMes) {
    const QList<Mes> meses = porMes(kPeriodo);
    // Asserted, not merely expected, because the entries are indexed below.
    ASSERT_EQ(meses.size(), 2);
    EXPECT_EQ(meses[0].ano, 2024);
    EXPECT_EQ(meses[0].mes, 4);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(meses[0].ganhos, (T{1, 1000}));
    EXPECT_EQ(meses[0].perdidos, (T{6, 2100}));
    // The rate is won over won plus lost, so open quotations do not lower it: April has 1 / (1 +
    // 6), May 2 / (2 + 5).
    EXPECT_DOUBLE_EQ(meses[0].taxa(), 1.0 / 7);
    EXPECT_EQ(meses[1].mes, 5);
    EXPECT_EQ(meses[1].ganhos, (T{2, 2500}));
    EXPECT_EQ(meses[1].perdidos, (T{5, 4500}));
    EXPECT_DOUBLE_EQ(meses[1].taxa(), 2.0 / 7);
    // Months without results are left out instead of being listed with zeros.
    EXPECT_TRUE(porMes({{2023, 1, 1}, {2023, 12, 31}, 0}).isEmpty());
    // With nothing won or lost the rate is 0, not a division of zero by zero.
    EXPECT_DOUBLE_EQ(Mes{}.taxa(), 0);
}

TEST_F(PainelResultadosTest, PerdidosPorMotivoListaOsSeisMesmoSemPerda) {
    const QList<PorMotivo> m = porMotivo(kPeriodo);
    ASSERT_EQ(m.size(), 6);
    // The order is part of the contract, since entries are compared by position. Four reasons
    // without losses still keep their places.
    const struct {
        const char* codigo;
        Total perdidos;
    } esperado[] = {{"CLI", {6, 5100}}, {"CON", {}},        {"LIM", {}},
                    {"DES", {}},        {"PRE", {5, 1500}}, {"EST", {}}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m[i].codigo, QLatin1String(esperado[i].codigo));
        EXPECT_EQ(m[i].perdidos, esperado[i].perdidos) << esperado[i].codigo;
    }
    EXPECT_EQ(m[0].descricao, QStringLiteral("Cliente Desistiu"));
    EXPECT_EQ(m[4].descricao, QString::fromUtf8("Preço"));
    for (const PorMotivo& v : porMotivo({{2023, 1, 1}, {2023, 12, 31}, 0}))
        EXPECT_EQ(v.perdidos, Total{}) << qPrintable(v.codigo);
}

TEST_F(PainelResultadosTest, ConcorrentesDezMaisOutros) {
    // Every competitor here has exactly one loss, so the value decides the order: 1100 down to 200
    // fill the ten places and the 100 of competitor 1 is left over.
    const QList<PorConcorrente> c = porConcorrente(kPeriodo);
    ASSERT_EQ(c.size(), 11);
    // By losses, then value: competitor 11 first, competitor 2 tenth.
    EXPECT_EQ(c[0].nome, QStringLiteral("CONC 11"));
    EXPECT_EQ(c[0].perdidos, (T{1, 1100}));
    EXPECT_EQ(c[9].nome, QStringLiteral("CONC 02"));
    EXPECT_EQ(c[10].nome, QStringLiteral("Outros"));
    // The collecting row carries code 0, which belongs to none of the competitors.
    EXPECT_EQ(c[10].codigo, 0);
    EXPECT_EQ(c[10].perdidos, (T{1, 100}));
    // One salesperson's losses: five competitors, no "Outros".
    const QList<PorConcorrente> um = porConcorrente({kPeriodo.de, kPeriodo.ate, 2});
    ASSERT_EQ(um.size(), 5);
    EXPECT_EQ(um.back().nome, QStringLiteral("CONC 07"));
}

TEST_F(PainelResultadosTest, PorVendedor) {
    const QList<PorVendedor> v = porVendedor(kPeriodo, kHoje);
    ASSERT_EQ(v.size(), 2); // CARLA has no quotation in the period
    EXPECT_EQ(v[0].nome, QStringLiteral("ANA"));
    // ANA's ten are losses 101 to 106 plus 201, 203, 301 and 304. The wins give 1000 + 500, and
    // the overdue ones are 301 and the undated 304, so the rate is 2 / (2 + 6).
    EXPECT_EQ(v[0].orcamentos, 10);
    EXPECT_EQ(v[0].ganhos, 2);
    EXPECT_EQ(v[0].perdidos, 6);
    EXPECT_DOUBLE_EQ(v[0].valorGanho, 1500);
    EXPECT_EQ(v[0].atrasados, 2);
    EXPECT_DOUBLE_EQ(v[0].taxa(), 0.25);
    EXPECT_EQ(v[1].nome, QStringLiteral("BRUNO"));
    // BRUNO's nine are losses 107 to 111 plus 202, 302, 303 and 401; of these 303 alone is overdue
    // on kHoje.
    EXPECT_EQ(v[1].orcamentos, 9);
    EXPECT_EQ(v[1].ganhos, 1);
    EXPECT_EQ(v[1].perdidos, 5);
    EXPECT_DOUBLE_EQ(v[1].valorGanho, 2000);
    EXPECT_EQ(v[1].atrasados, 1);
    // A day later 302 is still due in the future; on the 21st it is overdue too.
    EXPECT_EQ(porVendedor({kPeriodo.de, kPeriodo.ate, 2}, {2024, 5, 21}).value(0).atrasados, 2);
}

// Sets the kind and stage; the remaining fields keep their defaults until the caller fills in
// those its kind needs.
Recorte recorte(Recorte::Tipo tipo, Etapa etapa = Etapa::Importados) {
    Recorte r;
    r.tipo = tipo;
    r.etapa = etapa;
    return r;
}

// Reads the code from column 0 of each detail row. The order is kept, so comparing with a list
// also checks that the rows come sorted by code.
QList<int> codigos(const Recorte& r, const Filtro& f = kPeriodo) {
    tarvio::db::Recordset rs = detalhe(f, r, kHoje);
    QList<int> out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.field(0).toInt();
    return out;
}

TEST_F(PainelResultadosTest, DetalheDeCadaRecorte) {
    using Tp = Recorte::Tipo;
    Recorte etapa = recorte(Tp::Etapa, Etapa::Supervisor);
    Recorte abertos = recorte(Tp::Etapa, Etapa::EmAberto);
    Recorte abrilPerdidos = recorte(Tp::MesPerdidos);
    abrilPerdidos.ano = 2024;
    abrilPerdidos.mes = 4;
    // Copied to keep the year 2024; the kind and month are then replaced.
    Recorte maioGanhos = abrilPerdidos;
    maioGanhos.tipo = Tp::MesGanhos;
    maioGanhos.mes = 5;
    Recorte preco = recorte(Tp::Motivo);
    preco.motivo = QStringLiteral("PRE");
    Recorte condicao = recorte(Tp::Motivo);
    condicao.motivo = QStringLiteral("CON");
    Recorte conc3 = recorte(Tp::Concorrente);
    conc3.concorrente = 3;
    // The competitor stays unset. The list names the ten already shown, 2 to 11, and what remains
    // is competitor 1 with loss 101.
    Recorte outros = recorte(Tp::Concorrente);
    for (int k = 2; k <= 11; ++k)
        outros.concorrentesMostrados << k;
    Recorte ana = recorte(Tp::Vendedor);
    ana.vendedor = 1;
    Recorte atrasadosAna = recorte(Tp::Atrasados);
    atrasadosAna.vendedor = 1;
    const struct {
        const char* caso;
        Recorte recorte;
        QList<int> esperado;
    } casos[] = {
        {"supervisor", etapa, {401}},
        {"em aberto", abertos, {301, 302, 303, 304}},
        {"perdidos em abril", abrilPerdidos, {101, 102, 103, 104, 105, 106}},
        {"ganhos em maio", maioGanhos, {202, 203}},
        {"motivo preço", preco, {101, 102, 103, 104, 105}},
        {"motivo sem perda", condicao, {}},
        {"concorrente", conc3, {103}},
        {"outros", outros, {101}},
        {"vendedor", ana, {101, 102, 103, 104, 105, 106, 201, 203, 301, 304}},
        {"atrasados", atrasadosAna, {301, 304}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(codigos(c.recorte), c.esperado) << c.caso;
    // The salesperson chosen in the filter narrows every drill-down.
    EXPECT_EQ(codigos(abertos, {kPeriodo.de, kPeriodo.ate, 2}), (QList<int>{302, 303}));

    // Competitor 3 has a single loss, so one row is enough to pin the column order: code, date as
    // dd/MM/yyyy text, client, salesperson, value, situation, reason and competitor. The situation
    // stays a code, while the reason comes as its description.
    tarvio::db::Recordset rs = detalhe(kPeriodo, conc3, kHoje);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).toInt(), 103);
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("10/04/2024"));
    EXPECT_EQ(rs.field(2).toString().trimmed(), QStringLiteral("HOSPITAL X"));
    EXPECT_EQ(rs.field(3).toString().trimmed(), QStringLiteral("ANA"));
    EXPECT_DOUBLE_EQ(rs.field(4).toDouble(), 300);
    EXPECT_EQ(rs.field(5).toString().trimmed(), QStringLiteral("FRA"));
    EXPECT_EQ(rs.field(6).toString(), QString::fromUtf8("Preço"));
    EXPECT_EQ(rs.field(7).toString().trimmed(), QStringLiteral("CONC 03"));
}

TEST_F(PainelResultadosTest, PainelInteiroEFiltroPadrao) {
    // The whole panel must agree with what the separate functions return for the same period and
    // day.
    const Painel p = carregar(kPeriodo, kHoje);
    EXPECT_EQ(p.funil, funil(kPeriodo));
    EXPECT_EQ(p.meses.size(), 2);
    EXPECT_EQ(p.motivos.size(), 6);
    EXPECT_EQ(p.concorrentes.size(), 11);
    EXPECT_EQ(p.vendedores.size(), 2);
    const Filtro f = filtroPadrao(kHoje);
    // The default period starts three months back on the same day of the month and ends today, for
    // all salespeople.
    EXPECT_EQ(f.de, QDate(2024, 2, 15));
    EXPECT_EQ(f.ate, kHoje);
    EXPECT_EQ(f.vendedor, 0);
}

} // namespace
