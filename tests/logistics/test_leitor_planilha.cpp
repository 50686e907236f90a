#include "core/LeitorPlanilha.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using tarvio::planilha::LerPlanilha;

namespace {

QString fixture(const char* nome) {
    return tarvio::test::fixturesDir() + "/planilhas/" + nome;
}

const QString kInvalida = QString::fromUtf8("Planilha inválida ou protegida por senha!");

TEST(LeitorPlanilhaTest, CellsAsTheUserSeesThemWithinTheLimitsOfTheSheet) {
    struct Caso {
        const char* arquivo;
        QList<QStringList> linhas;
        QString erro;
    };
    const QList<Caso> casos = {
        // Titles from shared strings; dates by built-in and custom formats; an inline
        // string in runs; a formula's value; 14 digits without exponent; a quoted "d"
        // that is no date; a row with an empty code kept, since a later row is counted;
        // the row after the third empty code and the column past the titles not read.
        {"clientes.xlsx",
         {{"Codigo", "Data", "Nome", "Valor"},
          {"1", "05/03/2016", "Lab Norte", "12345678901234"},
          {"007", "06/03/2016", "007x", "12,5"},
          {"", "", "", ""},
          {"3", "", "VERDADEIRO", "0,1"}},
         {}},
        {"segunda.xlsx", {{"Codigo", "Data"}, {"5", "01/01/1904"}}, {}},
        {"vazia.xlsx", {}, {}},
        {"planilha.ods",
         {},
         QString::fromUtf8("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv")},
        {"quebrada.xls", {}, kInvalida},
        // A real .xls of three sheets: the first read, its dates by their format, a
        // code kept as text, an empty code before the last row, a column past the titles.
        {"varias-folhas.xls",
         {{"Codigo", "Data", "Nome", "Valor"},
          {"1", "05/03/2016", QString::fromUtf8("José da Conceição"), "12345678901234"},
          {"007", "06/03/2016", QString::fromUtf8("Ação & Cia"), "12,5"},
          {"", "", QString::fromUtf8("sem código"), "0,1"},
          {"3", "31/12/1999", QString::fromUtf8("Müller Ltda"), "-3"}},
         {}},
        // Saved with its third sheet in front: that one is read.
        {"terceira-ativa.xls", {{"Codigo", "Valor"}, {"0042", "7,25"}}, {}},
        {"clientes-1252.csv",
         {{"Codigo", "Nome", "Valor"},
          {"1", QString::fromUtf8("José; Ltda"), "12,5"},
          {"2", "Diz \"oi\"", "3"}},
         {}},
        {"virgula.csv", {{"Codigo", "Nome"}, {"1", QString::fromUtf8("Ação, SA")}}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto p = LerPlanilha(fixture(c.arquivo));
        EXPECT_EQ(p.erro, c.erro);
        EXPECT_EQ(p.linhas, c.linhas);
    }
}

TEST(LeitorPlanilhaTest, AtMost255Columns) {
    const auto p = LerPlanilha(fixture("larga.xlsx"));
    ASSERT_EQ(p.linhas.size(), 2);
    EXPECT_EQ(p.linhas[0].size(), 255);
    EXPECT_EQ(p.linhas[0].last(), "T254");
    EXPECT_EQ(p.linhas[1][0], "1");
}

} // namespace
