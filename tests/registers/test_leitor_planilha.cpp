#include "core/LeitorPlanilha.h"
#include "registers/support_xlsx.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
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
    QByteArray linhas = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c>"
                        "<c r=\"IU1\"><v>0</v></c></row>";
    for (int r = 2; r <= tarvio::planilha::kMaxLinhas; ++r)
        linhas += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
                  QByteArray::number(r) + "</v></c><c r=\"IU" + QByteArray::number(r) +
                  "\"><v>1</v></c></row>";
    tarvio::test::gravarXlsx(caminho, linhas);
    const qint64 antes = picoDeMemoriaKb();
    const auto p = LerPlanilha(caminho);
    EXPECT_EQ(p.erro, QString());
    ASSERT_EQ(p.linhas.size(), tarvio::planilha::kMaxLinhas);
    EXPECT_EQ(p.linhas.linha(p.linhas.size() - 1),
              QStringList{QString::number(tarvio::planilha::kMaxLinhas)});
    // Padded, the rows held 65 million cells (gigabytes).
    EXPECT_LT(picoDeMemoriaKb() - antes, 500 * 1024);
}

// Rows out of order (the formats do not allow it, some writers do it): sorted, and
// rows with no cell at all count as empty codes, so the third one ends the sheet.
TEST(LeitorPlanilhaTest, RowsOutOfOrderEndAtTheThirdRowWithoutACode) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath("fora-de-ordem.xlsx");
    // Rows 4 to 6 hold nothing: row 7 lies past the sheet.
    tarvio::test::gravarXlsx(caminho,
                             "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c></row>"
                             "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>"
                             "<row r=\"7\"><c r=\"A7\"><v>7</v></c></row>");
    const auto p = LerPlanilha(caminho);
    EXPECT_EQ(p.erro, QString());
    EXPECT_EQ(p.linhas.listas(), (QList<QStringList>{{"Codigo"}, {"2"}, {"3"}}));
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

// A copy of a workbook whose sheet and shared strings the quick reader leaves to the
// general XML parser: a document type before their roots. false when a part of the
// original does not unpack.
bool paraOParserGeral(const QString& original, const QString& copia) {
    QuaZip origem(original);
    if (!origem.open(QuaZip::mdUnzip))
        return false;
    QuaZip destino(copia);
    if (!destino.open(QuaZip::mdCreate))
        return false;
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
        for (const char* raiz : {"<worksheet", "<sst"}) {
            if (dados.contains(raiz)) {
                const qsizetype declaracao = dados.startsWith("<?xml") ? dados.indexOf("?>") + 2 : 0;
                dados.insert(declaracao, QByteArray("<!DOCTYPE ") + (raiz + 1) + ">");
            }
        }
        QuaZipFile para(&destino);
        if (!para.open(QIODevice::WriteOnly, QuaZipNewInfo(origem.getCurrentFileName())))
            return false;
        para.write(dados);
        para.close();
    }
    destino.close();
    return inteira;
}

// Every .xlsx fixture read again by the general XML parser: a document type before the
// roots of the sheet and the shared strings is what the quick reader leaves to it. Both
// give the same grid.
TEST(LeitorPlanilhaTest, TheQuickSheetReaderAndTheGeneralParserAgree) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir fixtures(tarvio::test::fixturesDir() + "/planilhas");
    int comparadas = 0;
    for (const QString& nome : fixtures.entryList({"*.xlsx"}, QDir::Files)) {
        SCOPED_TRACE(nome.toStdString());
        const QString copia = pasta.filePath(nome);
        const bool inteira = paraOParserGeral(fixtures.filePath(nome), copia);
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

// The cells the quick reader hands to the grid's text at once (plain decimals, shared
// strings) come out as the general way shows them, and as the general parser reads them.
TEST(LeitorPlanilhaTest, CellsTakenAtOnceReadAsTheGeneralWay) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QList<QByteArray> numeros = {
        "99750.5", "-0.5", "0.000123",          "1.5E-3", "123456789012345.6",  "0.1", "-0",
        "10.50",   "007",  "12345678901234567", "-7",     "0.30000000000000004"};
    const QStringList mostrados = {"99750,5", "-0,5", "0,000123", "0,0015", "123456789012346",
                                   "0,1",     "-0",   "10,5",     "7",      "12345678901234600",
                                   "-7",      "0,3"};
    QByteArray linhas = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                        "<c r=\"C1\" t=\"s\"><v>2</v></c></row>";
    QList<QStringList> esperado = {{"Codigo", "Valor", "Texto"}};
    const QStringList textos = {QString::fromUtf8("São Paulo"), "A", "x"};
    for (int i = 0; i < numeros.size(); ++i) {
        const QByteArray r = QByteArray::number(i + 2);
        linhas += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r + "\"><v>" +
                  numeros.at(i) + "</v></c><c r=\"C" + r + "\" t=\"s\"><v>" + QByteArray::number(3 + i % 3) +
                  "</v></c></row>";
        esperado << QStringList{QString::fromLatin1(r), mostrados.at(i), textos.at(i % 3)};
    }
    // Shared strings trimmed once for all their cells, escapes and runs as any text.
    const QByteArray si = "<si><t>Codigo</t></si><si><t xml:space=\"preserve\"> Valor </t></si>"
                          "<si><r><t>Tex</t></r><r><t>to</t></r></si>"
                          "<si><t>S\xC3\xA3o Paulo\xC2\xA0</t></si><si><t>_x0041_</t></si>"
                          "<si><t>x</t><rPh><t>y</t></rPh></si>";
    const QString caminho = pasta.filePath("numeros.xlsx"), geral = pasta.filePath("geral.xlsx");
    tarvio::test::gravarXlsx(caminho, linhas, si);
    ASSERT_TRUE(paraOParserGeral(caminho, geral));
    const auto rapida = LerPlanilha(caminho);
    EXPECT_EQ(rapida.erro, QString());
    EXPECT_EQ(rapida.linhas.listas(), esperado);
    EXPECT_EQ(LerPlanilha(geral).linhas.listas(), esperado);
}

QString gravarCsv(const QTemporaryDir& pasta, const char* nome, const QByteArray& bytes) {
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return caminho;
}

// The file is taken as a whole for what it is, also past the rows the grid shows: a
// byte that is no UTF-8 makes it all Windows-1252, a NUL makes it no text.
TEST(LeitorPlanilhaTest, ACsvIsOneTextToItsEndBeyondTheGrid) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QByteArray inicio = "Codigo;Nome\r\n1;A\xC3\xA7\xC3\xA3o\r\n\r\n\r\n\r\n";
    const auto p1252 = LerPlanilha(gravarCsv(pasta, "a.csv", inicio + "9;\xE7\r\n"));
    EXPECT_EQ(p1252.erro, QString());
    EXPECT_EQ(p1252.linhas.listas(),
              (QList<QStringList>{{"Codigo", "Nome"}, {"1", QString::fromUtf8("AÃ§Ã£o")}}));
    const auto utf8 = LerPlanilha(gravarCsv(pasta, "b.csv", inicio + "9;\xC3\xA7\r\n"));
    EXPECT_EQ(utf8.linhas.listas(),
              (QList<QStringList>{{"Codigo", "Nome"}, {"1", QString::fromUtf8("Ação")}}));
    const auto nul = LerPlanilha(gravarCsv(pasta, "c.csv", inicio + QByteArray("9;x\0y\r\n", 7)));
    EXPECT_EQ(nul.erro, kFormato);
    EXPECT_TRUE(nul.linhas.isEmpty());
    // Spaces around a field, a no-break one too, are no part of it.
    const auto espacos = LerPlanilha(gravarCsv(pasta, "d.csv", "Codigo;Nome\n 1 ;\xC2\xA0x y\xC2\xA0\t\n"));
    EXPECT_EQ(espacos.linhas.listas(), (QList<QStringList>{{"Codigo", "Nome"}, {"1", "x y"}}));
}

// A file of many megabytes, read as its pages are given back: fields across the points
// where they are, plain and quoted, read whole.
TEST(LeitorPlanilhaTest, ALargeCsvReadsWholeFieldsAcrossItsPages) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QByteArray bytes = "Codigo;Texto\r\n";
    QStringList esperados;
    for (int i = 0; i < 12; ++i) {
        const QByteArray texto = QByteArray(700 * 1024 + i, char('a' + i)) + "\xC3\xA7;\"\"";
        const bool citado = i % 2 == 1;
        bytes += QByteArray::number(i + 1) + ';' +
                 (citado ? '"' + QByteArray(texto).replace("\"", "\"\"") + "\r\n\""
                         : texto.left(texto.size() - 3)) +
                 "\r\n";
        esperados << QString::fromUtf8(citado ? texto : texto.left(texto.size() - 3));
    }
    const auto p = LerPlanilha(gravarCsv(pasta, "grande.csv", bytes));
    EXPECT_EQ(p.erro, QString());
    ASSERT_EQ(p.linhas.size(), 13);
    for (int i = 0; i < 12; ++i) {
        const QStringView lida = p.linhas.celula(i + 1, 1);
        EXPECT_TRUE(lida == esperados.at(i))
            << i << ": " << lida.size() << " characters, " << lida.right(8).toString().toStdString();
    }
}

// Plain fields of every length around the steps the text is widened by, each character
// its own, the longest the last bytes of the file: none cut, none run past.
TEST(LeitorPlanilhaTest, PlainFieldsOfEveryLengthReadWhole) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QByteArray bytes = "Codigo;Texto";
    QList<QStringList> esperadas{{"Codigo", "Texto"}};
    for (int n = 1; n <= 41; ++n) {
        QByteArray texto;
        for (int k = 0; k < n; ++k)
            texto += char('!' + (n * 7 + k) % 90);
        texto.replace(';', 'z').replace('"', 'y');
        bytes += "\n" + QByteArray::number(n) + ';' + texto;
        esperadas.append({QString::number(n), QString::fromLatin1(texto)});
    }
    const auto p = LerPlanilha(gravarCsv(pasta, "larguras.csv", bytes));
    EXPECT_EQ(p.erro, QString());
    EXPECT_EQ(p.linhas.listas(), esperadas);
}

} // namespace
