#include "core/LeitorPlanilha.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sys/resource.h>

using tarvio::planilha::LerPlanilha;

namespace {

QString fixture(const char* nome) {
    return tarvio::test::fixturesDir() + "/planilhas/" + nome;
}

const QString kInvalida = QString::fromUtf8("Planilha inválida ou protegida por senha!");
const QString kGrande = QString::fromUtf8("Planilha grande demais para importação!");
const QString kFormato =
    QString::fromUtf8("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv");

struct Caso {
    const char* arquivo;
    QList<QStringList> linhas;
    QString erro;
};

void conferir(const QList<Caso>& casos) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto p = LerPlanilha(fixture(c.arquivo));
        EXPECT_EQ(p.erro, c.erro);
        EXPECT_EQ(p.linhas.listas(), c.linhas);
    }
}

qint64 picoDeMemoriaKb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

TEST(LeitorPlanilhaTest, CellsAsTheUserSeesThemWithinTheLimitsOfTheSheet) {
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
    conferir(casos);
}

// Dates and times as Excel shows them.
TEST(LeitorPlanilhaTest, DatesAndTimesAsExcelShowsThem) {
    conferir({
        // A second workbookPr among the extensions leaves the 1904 system on.
        {"data1904-extensao.xlsx", {{"Codigo", "Data"}, {"1", "01/01/1904"}, {"2", "06/03/2020"}}, {}},
        // Built-in formats 14, 20, 21, 46, 18, 47, 45 and custom ones; days before 1
        // March 1900 (day 60 is the 29/02/1900 Excel keeps); ISO date cells by their
        // format; date cells no date has come as numbers, which a date column refuses.
        {"datas-horas.xlsx",
         {{"Codigo", "Data", "Hora", "Outra"},
          {"1", "01/01/1900", "12:00", "18:00:00"},
          {"2", "28/02/1900", "36:00:00", "1:30 PM"},
          {"3", "29/02/1900", "01:00,0", "54:00"},
          {"4", "01/03/1900", "7:12:00", "22/09/2017"},
          {"5", "05/03/2024", "14:30", "15:00"},
          {"6", "1" + QString(308, '0'), "nan", "inf"},
          {"7", "-1", "00/01/1900", "2958466"}},
         {}},
    });
}

TEST(LeitorPlanilhaTest, TextsAndNumbersAsExcelShowsThem) {
    conferir({
        // A shared string with no value is empty; escapes decoded (an escaped
        // underscore keeps the rest as it is, a pair of escapes is one character); an
        // inline string's own value not added to it; phonetic runs left out; past 2^53
        // fifteen digits and zeros.
        {"textos.xlsx",
         {{"Codigo", "Texto", "Numero"},
          {"1", "", "9007199254740990"},
          {"2", "Rico em\npartes", "123456789012346000000"},
          {"3", QString::fromUtf8("Linha\r_x0041_ e \U0001F600"), "-123456789012346000"},
          {"4", QString::fromUtf8("a\tbç"), "12345678901234"}},
         {}},
        // Real files from other programs: inline strings in rich runs with a value
        // of their own; titles from shared strings up to the empty one; titles below
        // three empty cells of column A (the rows are counted in column A).
        {"calamine-inlineStr_with_value.xlsx", {{"NN", "Hierarchy"}, {"1", "+"}}, {}},
        {"poi-bug60858.xlsx",
         {{"MA", "Datum", "Beginn", "Ende", "Dauer", "Pause (Tag)", "Arbeitszeit",
           QString::fromUtf8("ZeitÃ¼berschneidung"), "Pausencheck", "6h Check", "Ruhezeit",
           QString::fromUtf8("Ã¼ber 10h")}},
         {}},
        {"csvkit-test_skip_lines.xlsx", {}, {}},
        {"poi-123233_charts.xlsx", {}, {}},
    });
}

// The workbook part found through the package's relationships, zip names with
// backslashes and another case.
TEST(LeitorPlanilhaTest, TheWorkbookIsWhereThePackageSays) {
    conferir({{"relacoes.xlsx", {{"Codigo", "Nome"}, {"7", "Achado"}}, {}}});
}

// A quote opens a quoted field only at the start of a field; UTF-16 with its mark.
TEST(LeitorPlanilhaTest, CsvQuotesOnlyAtTheStartOfAFieldAndUtf16) {
    const QList<QStringList> linhas = {{"Codigo", "Descricao", "Valor"},
                                       {"1", QString::fromUtf8("Tubo 1/2\" aço"), "10"},
                                       {"2", "Luva \"3/4\"", "2,5"},
                                       {"3", "Fim \"x\"", "3"}};
    conferir({{"polegada.csv", linhas, {}}, {"utf16le.csv", linhas, {}}, {"utf16be.csv", linhas, {}}});
}

// Files that are no workbook, damaged ones, and ones whose text is past what the grid
// holds: refused with a message, never read for ever.
TEST(LeitorPlanilhaTest, DamagedForeignAndHugeFilesAreRefused) {
    const auto jpeg = LerPlanilha(tarvio::test::fixturesDir() + "/documents/cmyk.jpg");
    EXPECT_EQ(jpeg.erro, kFormato);
    EXPECT_TRUE(jpeg.linhas.isEmpty());
    conferir({{"danificada.xlsx", {}, kInvalida},
              {"textos-danificados.xlsx", {}, kInvalida},
              {"texto-enorme.xlsx", {}, kGrande}});
}

// One cell in the last column of every row is read without a row of empty cells each.
TEST(LeitorPlanilhaTest, ACellInTheLastColumnOfEveryRowCostsOneCell) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath("ultima-coluna.xlsx");
    {
        QuaZip zip(caminho);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        const auto parte = [&](const char* nome, const QByteArray& texto) {
            QuaZipFile f(&zip);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(nome))));
            f.write(texto);
            f.close();
        };
        const QByteArray ns =
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
        parte("xl/workbook.xml", "<workbook " + ns +
                                     "><sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/>"
                                     "</sheets></workbook>");
        parte("xl/_rels/workbook.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"x/worksheet\" "
              "Target=\"worksheets/sheet1.xml\"/></Relationships>");
        QByteArray folha = "<worksheet " + ns +
                           "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo"
                           "</t></is></c><c r=\"IU1\"><v>0</v></c></row>";
        for (int r = 2; r <= tarvio::planilha::kMaxLinhas; ++r)
            folha += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
                     QByteArray::number(r) + "</v></c><c r=\"IU" + QByteArray::number(r) +
                     "\"><v>1</v></c></row>";
        parte("xl/worksheets/sheet1.xml", folha + "</sheetData></worksheet>");
        zip.close();
    }
    const qint64 antes = picoDeMemoriaKb();
    const auto p = LerPlanilha(caminho);
    EXPECT_EQ(p.erro, QString());
    ASSERT_EQ(p.linhas.size(), tarvio::planilha::kMaxLinhas);
    EXPECT_EQ(p.linhas.linha(p.linhas.size() - 1),
              QStringList{QString::number(tarvio::planilha::kMaxLinhas)});
    // Padded, the rows held 65 million cells (gigabytes).
    EXPECT_LT(picoDeMemoriaKb() - antes, 500 * 1024);
}

TEST(LeitorPlanilhaTest, AtMost255Columns) {
    const auto p = LerPlanilha(fixture("larga.xlsx"));
    ASSERT_EQ(p.linhas.size(), 2);
    EXPECT_EQ(p.linhas.colunas(), 255);
    EXPECT_EQ(p.linhas.celula(0, 254), u"T254");
    EXPECT_EQ(p.linhas.celula(1, 0), u"1");
}

} // namespace

namespace {

// Every .xlsx fixture read again by the general XML parser: a document type before the
// sheet's root is what the quick reader leaves to it. Both give the same grid.
TEST(LeitorPlanilhaTest, TheQuickSheetReaderAndTheGeneralParserAgree) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir fixtures(tarvio::test::fixturesDir() + "/planilhas");
    int comparadas = 0;
    for (const QString& nome : fixtures.entryList({"*.xlsx"}, QDir::Files)) {
        SCOPED_TRACE(nome.toStdString());
        QuaZip origem(fixtures.filePath(nome));
        ASSERT_TRUE(origem.open(QuaZip::mdUnzip));
        const QString copia = pasta.filePath(nome);
        QuaZip destino(copia);
        ASSERT_TRUE(destino.open(QuaZip::mdCreate));
        bool inteira = true;
        for (bool mais = origem.goToFirstFile(); mais; mais = origem.goToNextFile()) {
            QuaZipFile de(&origem);
            if (!de.open(QIODevice::ReadOnly)) {
                inteira = false;
                continue;
            }
            QByteArray dados = de.readAll();
            inteira = inteira && de.getZipError() == UNZ_OK;
            de.close();
            if (dados.contains("<worksheet")) {
                const qsizetype declaracao = dados.startsWith("<?xml") ? dados.indexOf("?>") + 2 : 0;
                dados.insert(declaracao, "<!DOCTYPE worksheet>");
            }
            QuaZipFile para(&destino);
            ASSERT_TRUE(para.open(QIODevice::WriteOnly, QuaZipNewInfo(origem.getCurrentFileName())));
            para.write(dados);
            para.close();
        }
        destino.close();
        if (!inteira)
            continue; // the damaged one
        const auto rapida = LerPlanilha(fixtures.filePath(nome));
        const auto geral = LerPlanilha(copia);
        EXPECT_EQ(geral.erro, rapida.erro);
        EXPECT_EQ(geral.linhas.listas(), rapida.linhas.listas());
        ++comparadas;
    }
    EXPECT_GE(comparadas, 12);
}

} // namespace
