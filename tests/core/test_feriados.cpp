/*
 * Checks how an agenda's effective end date is found: the nearest working day before a reference
 * date, stepping back over weekends and, where given, holidays. The first tests work on dates
 * alone, from Easter to the year's national list to fimEfetivo with that list as a set. The
 * fixture's tests then use a database, where fimEfetivoDaAgenda takes its holidays from the
 * register and only while a stored switch is on. With the switch off, or with no table or
 * connection to read it from, the weekend rule alone applies.
 */
#include "ErpFixture.h"
#include "core/BaseSchema.h"
#include "core/Feriados.h"
#include "core/Module1.h"
#include "support/TestSupport.h"

#include <QSet>

using tarvio::test::count;
using tarvio::test::run;
namespace feriados = tarvio::feriados;

namespace {

// Merges several years into one set, as a step back from early January reaches the year before.
QSet<QDate> datasNacionais(std::initializer_list<int> anos) {
    QSet<QDate> out;
    for (int ano : anos)
        for (const feriados::Feriado& f : feriados::nacionais(ano))
            out.insert(f.data);
    return out;
}

TEST(Feriados, PascoaDeAnosConhecidos) {
    // The list includes both limits of the Gregorian Easter, 22 March (1818 and 2285) and 25 April
    // (1943 and 2038), where an error in the calculation's corrections would show.
    const QDate casos[] = {{1818, 3, 22}, {1943, 4, 25}, {2000, 4, 23}, {2008, 3, 23},
                           {2011, 4, 24}, {2019, 4, 21}, {2024, 3, 31}, {2025, 4, 20},
                           {2026, 4, 5},  {2027, 3, 28}, {2038, 4, 25}, {2285, 3, 22}};
    for (const QDate& p : casos)
        EXPECT_EQ(feriados::pascoa(p.year()), p) << p.year();
}

// The movable dates hang on Easter, 20 April in 2025: Carnival 48 and 47 days before, Good Friday
// 2 days before and Corpus Christi 60 days after. The list must already be in date order, since
// the texts are compared in sequence.
TEST(Feriados, NacionaisDoAnoEmOrdem) {
    QStringList lista;
    for (const feriados::Feriado& f : feriados::nacionais(2025))
        lista << f.data.toString("dd/MM ") + f.descricao;
    EXPECT_EQ(lista,
              (QStringList{"01/01 Confraternização Universal", "03/03 Carnaval", "04/03 Carnaval",
                           "18/04 Sexta-feira Santa", "21/04 Tiradentes", "01/05 Dia do Trabalho",
                           "19/06 Corpus Christi", "07/09 Independência do Brasil",
                           "12/10 Nossa Senhora Aparecida", "02/11 Finados", "15/11 Proclamação da República",
                           "20/11 Dia Nacional de Zumbi e da Consciência Negra", "25/12 Natal"}));
    // National only from 2024 on.
    EXPECT_FALSE(datasNacionais({2023}).contains(QDate(2023, 11, 20)));
    EXPECT_TRUE(datasNacionais({2024}).contains(QDate(2024, 11, 20)));
}

// The search starts on the day before the reference, so the reference itself is not a candidate.
// From Wednesday 5 March 2025 it passes the 4th and 3rd (Carnival), then Sunday and Saturday, and
// stops on Friday 28 February.
TEST(Feriados, FimEfetivoPulaFeriadosComoFimDeSemana) {
    const QSet<QDate> nacionais = datasNacionais({2023, 2025, 2026});
    struct Caso {
        QDate referencia, fim;
        const char* porque;
    };
    const Caso casos[] = {
        {{2025, 5, 14}, {2025, 5, 13}, "an ordinary Wednesday"},
        {{2025, 3, 5}, {2025, 2, 28}, "Ash Wednesday: Carnival Tuesday, Monday and the weekend"},
        {{2025, 3, 4}, {2025, 2, 28}, "on Carnival Tuesday"},
        {{2025, 4, 22}, {2025, 4, 17}, "Tiradentes on a Monday after Good Friday and the weekend"},
        {{2025, 4, 21}, {2025, 4, 17}, "on the Monday holiday itself"},
        {{2025, 6, 20}, {2025, 6, 18}, "the day after Corpus Christi"},
        {{2025, 6, 23}, {2025, 6, 20}, "the Monday after: the Friday was a working day"},
        {{2026, 9, 8}, {2026, 9, 4}, "Independence Day on a Monday: Friday, weekend, Monday"},
        {{2026, 2, 18}, {2026, 2, 13}, "Ash Wednesday 2026"},
        {{2026, 4, 6}, {2026, 4, 2}, "the Monday after Good Friday"},
        {{2026, 1, 2}, {2025, 12, 31}, "across New Year's Day"},
        {{2025, 12, 26}, {2025, 12, 24}, "the day after Christmas"},
        {{2023, 11, 21}, {2023, 11, 20}, "20 November 2023 was still a working day"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(feriados::fimEfetivo(c.referencia, nacionais), c.fim) << c.porque;
}

TEST(Feriados, SemFeriadosARegraEADosDiasDaSemana) {
    // The holidays of the table above, without the list: only weekends are skipped.
    const std::pair<QDate, QDate> casos[] = {
        {{2025, 4, 22}, {2025, 4, 21}}, {{2025, 4, 21}, {2025, 4, 18}}, {{2025, 3, 5}, {2025, 3, 4}},
        {{2025, 4, 20}, {2025, 4, 18}}, {{2025, 4, 19}, {2025, 4, 18}}, {{2025, 6, 20}, {2025, 6, 19}},
    };
    // Leaving out the set means no holidays: from Tuesday 22 April 2025 the answer is Monday the
    // 21st, although that is Tiradentes. From Sunday the 20th it is Friday the 18th.
    for (const auto& [referencia, fim] : casos)
        EXPECT_EQ(feriados::fimEfetivo(referencia), fim) << referencia.toString().toStdString();
    // An invalid reference gives an invalid date back instead of a search without end.
    EXPECT_FALSE(feriados::fimEfetivo({}).isValid());
}

class FeriadosNoBancoTest : public tarvio::test::TempProgramTest {
protected:
    // The connection must be open before the schema is created on it, and the file's folder comes
    // from the base SetUp. The register of holidays is then filled by the tests themselves.
    void SetUp() override {
        TempProgramTest::SetUp();
        Module1::gobjConexao->openSqliteFile(rootDir() + "/mdb/dados.mdb", true);
        tarvio::schema::Criar(*Module1::gobjConexao);
    }
    // Adds one row to the register; "N" makes it a removed holiday, which the queries must ignore.
    void feriado(const QDate& d, const char* ativo = "S") {
        Module1::gobjConexao->execute("insert into Cad_Feriados(Data, Descricao, Ativo) values(?, 'X', ?)",
                                      {d, QString(ativo)});
    }
};

TEST_F(FeriadosNoBancoTest, DesligadoAteOAdministradorLigar) {
    feriado({2025, 4, 21});
    // A Tuesday. With the switch on, Monday the 21st is a registered holiday and the weekend
    // follows, so the end is Friday the 18th. That day is Good Friday but has no row here, which
    // shows that the register decides and not the calculated national list.
    const QDate terca{2025, 4, 22};
    EXPECT_FALSE(feriados::considerar());
    EXPECT_EQ(feriados::fimEfetivoDaAgenda(terca), QDate(2025, 4, 21));

    ASSERT_TRUE(feriados::definirConsiderar(true));
    EXPECT_TRUE(feriados::considerar());
    EXPECT_EQ(feriados::fimEfetivoDaAgenda(terca), QDate(2025, 4, 18));

    // One row, switched off again.
    ASSERT_TRUE(feriados::definirConsiderar(false));
    EXPECT_FALSE(feriados::considerar());
    // Switching on and then off leaves a single row, so the second call changes the stored setting
    // instead of adding another.
    EXPECT_EQ(count("cfg_Parametros"), 1);
    EXPECT_EQ(feriados::fimEfetivoDaAgenda(terca), QDate(2025, 4, 21));
}

TEST_F(FeriadosNoBancoTest, SoOsFeriadosVivosDoPeriodo) {
    feriado({2025, 4, 18});
    feriado({2025, 4, 21}, "N"); // removed in the register
    feriado({2025, 4, 22});
    feriado({2024, 12, 25});
    // Both ends of the period are included. Here the 22nd falls outside and the removed 21st is
    // dropped, while the next call takes in the holidays on its first and last days.
    EXPECT_EQ(feriados::cadastrados({2025, 1, 1}, {2025, 4, 21}), (QSet<QDate>{{2025, 4, 18}}));
    EXPECT_EQ(feriados::cadastrados({2024, 12, 25}, {2025, 4, 22}),
              (QSet<QDate>{{2024, 12, 25}, {2025, 4, 18}, {2025, 4, 22}}));
    ASSERT_TRUE(feriados::definirConsiderar(true));
    // Wednesday 23: the Tuesday holiday, then Monday (removed, so a working day).
    EXPECT_EQ(feriados::fimEfetivoDaAgenda({2025, 4, 23}), QDate(2025, 4, 21));
}

TEST_F(FeriadosNoBancoTest, BancoSemATabelaOuSemConexaoFicaDesligado) {
    // The switch is stored in this table. Without it, reading gives off, and setting reports
    // failure through its result, which a caller has to check.
    run("drop table cfg_Parametros");
    EXPECT_FALSE(feriados::considerar());
    EXPECT_FALSE(feriados::definirConsiderar(true));
    EXPECT_EQ(feriados::fimEfetivoDaAgenda({2025, 4, 22}), QDate(2025, 4, 21));
    // With the connection closed the register reads as empty, so a caller of cadastrados can't
    // tell a failure from a period without holidays.
    Module1::gobjConexao->close();
    EXPECT_FALSE(feriados::considerar());
    EXPECT_TRUE(feriados::cadastrados({2025, 1, 1}, {2025, 12, 31}).isEmpty());
}

} // namespace
