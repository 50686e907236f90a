#include "support_xls.h"

#include "core/LeitorPlanilha.h"
#include "core/LeitorXls.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tarvio::planilha::LerPlanilha;
using namespace tarvio::test::xls;

namespace {

const QString kInvalida = QString::fromUtf8("Planilha inválida ou protegida por senha!");
const QString kGrande = QString::fromUtf8("Planilha grande demais para importação!");
const QString kFormato =
    QString::fromUtf8("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv");

QString real(const char* nome) {
    return tarvio::test::fixturesDir() + "/planilhas/" + nome;
}

QByteArray arquivo(const QByteArray& livro, const QString& nome = QStringLiteral("Workbook")) {
    return composto({{nome, livro}}).bytes;
}

// Cell formats: 0 General, 1 a built-in date, 2 a custom date and time, 3 a quoted "d"
// that is no date, 4 two decimals.
QByteArray estilos() {
    return formato(164, QStringLiteral("dd/mm/yyyy hh:mm")) + formato(165, QStringLiteral("\"d\"0.00")) +
           estilo(0) + estilo(14) + estilo(164) + estilo(165) + estilo(2);
}

// An RK value: an integer, or a double's high half; times 100 when marked.
quint32 rkInteiro(qint32 v, bool vezes100 = false) {
    return quint32(v) << 2 | 2 | (vezes100 ? 1 : 0);
}
quint32 rkReal(double v, bool vezes100 = false) {
    return quint32(std::bit_cast<quint64>(v) >> 32) | (vezes100 ? 1 : 0);
}

class LeitorXlsTest : public ::testing::Test {
protected:
    QString gravar(const QString& nome, const QByteArray& bytes) {
        const QString caminho = m_dir.path() + "/" + nome;
        tarvio::test::xls::gravar(caminho, bytes);
        return caminho;
    }
    QTemporaryDir m_dir;
};

TEST_F(LeitorXlsTest, CellsAsExcelShowsThem) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QList<QStringList> linhas;
    };
    const QByteArray titulos = textos({"Codigo", "Total", "Nome", "Ok", "Erro", "Vazio"});
    const auto cabecalho = [] {
        QByteArray b;
        for (int c = 0; c < 6; ++c)
            b += rotuloSst(0, c, quint32(c));
        return b;
    };

    // Formula cells give their last result: a number, a text in the STRING record
    // after it (here after a shared formula), a boolean, an error, an empty text.
    const QByteArray formulas =
        cabecalho() + rk(1, 0, rkInteiro(1)) + formula(1, 1, resultadoNumero(12.5)) +
        formula(1, 2, resultadoEspecial(0)) + registro(0x04BC, QByteArray(10, '\0')) +
        textoDaFormula(QString::fromUtf8("Ação")) + formula(1, 3, resultadoEspecial(1, 1)) +
        formula(1, 4, resultadoEspecial(2, 0x07)) + formula(1, 5, resultadoEspecial(3)) +
        // Booleans and errors as constants; a text formula whose STRING never came.
        numero(2, 0, 2) + erro(2, 1, 0x00) + logico(2, 2, false) + logico(2, 3, true) +
        formula(2, 4, resultadoEspecial(0)) + erro(2, 5, 0x2A) + formula(3, 0, resultadoNumero(3)) +
        formula(3, 1, resultadoEspecial(2, 0x0F)) + formula(3, 2, resultadoEspecial(2, 0x17)) +
        formula(3, 3, resultadoEspecial(2, 0x1D)) + formula(3, 4, resultadoEspecial(2, 0x24)) +
        formula(3, 5, resultadoEspecial(1, 0));

    // Shared strings: an empty one, rich text (its runs after the characters), phonetic
    // data, one carried on in a CONTINUE record in the middle of its characters (going
    // from one byte a character to two), another whose runs go on in the next one.
    QByteArray largos;
    for (QChar c : QString::fromUtf8("ição & Filhos"))
        largos += u16(c.unicode());
    const QByteArray sst = u32(8) + u32(8) + texto(QStringLiteral("Codigo")) + texto(QStringLiteral("Nome")) +
                           texto(QString()) + u16(9) + char(0x08) + u16(2) + QByteArray("Lab Norte") +
                           u32(0) + u32(0x00010004) + u16(4) + char(0x05) + u32(6) + u16('A') + u16(0xE7) +
                           u16(0xE3) + u16('o') + QByteArray(6, 'x') + u16(18) + char(0) +
                           QByteArray("Conce");
    const QByteArray textosRicos =
        registro(0x00FC, sst) +
        registro(0x003C, char(0x01) + largos + u16(3) + char(0x08) + u16(1) + QByteArray("Sul") + u16(0)) +
        registro(0x003C, u16(1) + u16(5) + char(0) + QByteArray("Final"));
    const QByteArray folhaTextos = rotuloSst(0, 0, 0) + rotuloSst(0, 1, 1) + rk(1, 0, rkInteiro(1)) +
                                   rotuloSst(1, 1, 3) + rk(2, 0, rkInteiro(2)) + rotuloSst(2, 1, 4) +
                                   rk(3, 0, rkInteiro(3)) + rotuloSst(3, 1, 5) + rk(4, 0, rkInteiro(4)) +
                                   rotuloSst(4, 1, 2) + rk(5, 0, rkInteiro(5)) + rotuloSst(5, 1, 6) +
                                   rk(6, 0, rkInteiro(6)) + rotuloSst(6, 1, 7) + rk(7, 0, rkInteiro(7)) +
                                   rotulo(7, 1, QString::fromUtf8("Rótulo"));

    // Numbers by their cell's format.
    const QByteArray folhaNumeros =
        rotulo(0, 0, "Codigo") + rotulo(0, 1, "Valor") + rotulo(0, 2, "Data") + rk(1, 0, rkInteiro(-7)) +
        rk(1, 1, rkInteiro(1234, true)) + rk(1, 2, rkInteiro(42434), 1) + rk(2, 0, rkReal(2.5)) +
        rk(2, 1, rkReal(1.0, true)) + numero(2, 2, 42435.75, 2) +
        registro(0x00BD, u16(3) + u16(0) + u16(0) + u32(rkInteiro(3)) + u16(3) + u32(rkReal(12.5)) + u16(1) +
                             u32(rkInteiro(42436)) + u16(2)) +
        numero(4, 0, 12345678901234.0) + numero(4, 1, -0.1, 4) + registro(0x0201, u16(4) + u16(2) + u16(1)) +
        registro(0x00BE, u16(5) + u16(0) + u16(0) + u16(0) + u16(2)) + numero(6, 0, 9);

    // A chart inside the sheet: its records, between its own BOF and EOF, are no cells.
    const QByteArray folhaGrafico = rotulo(0, 0, "Codigo") + rotulo(0, 1, "Valor") + numero(1, 0, 1) +
                                    bof(0x0020) + numero(1, 1, 999) + numero(5, 0, 999) + eof() +
                                    numero(1, 1, 10) + numero(2, 0, 2) + numero(2, 1, 20);

    // Enough rows to leave the mini-stream.
    QByteArray muitas = rotulo(0, 0, "Codigo");
    QList<QStringList> linhasMuitas{{"Codigo"}};
    for (int l = 1; l <= 400; ++l) {
        muitas += numero(l, 0, l);
        linhasMuitas << QStringList{QString::number(l)};
    }

    const QList<Caso> casos = {
        {"formulas.xls",
         arquivo(livro(titulos, {{formulas}})),
         {{"Codigo", "Total", "Nome", "Ok", "Erro", "Vazio"},
          {"1", "12,5", QString::fromUtf8("Ação"), "VERDADEIRO", "#DIV/0!", ""},
          {"2", "#NULL!", "FALSO", "VERDADEIRO", "", "#N/A"},
          {"3", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "FALSO"}}},
        {"textos.xls",
         arquivo(livro(textosRicos, {{folhaTextos}})),
         {{"Codigo", "Nome"},
          {"1", "Lab Norte"},
          {"2", QString::fromUtf8("Ação")},
          {"3", QString::fromUtf8("Conceição & Filhos")},
          {"4", ""},
          {"5", "Sul"},
          {"6", "Final"},
          {"7", QString::fromUtf8("Rótulo")}}},
        {"numeros.xls",
         arquivo(livro(estilos(), {{folhaNumeros}})),
         {{"Codigo", "Valor", "Data"},
          {"-7", "12,34", "05/03/2016"},
          {"2,5", "0,01", "06/03/2016"},
          {"3", "12,5", "07/03/2016"},
          {"12345678901234", "-0,1", ""},
          {"", "", ""},
          {"9", "", ""}}},
        // The 1904 date system.
        {"1904.xls",
         arquivo(livro(registro(0x0022, u16(1)) + estilos(),
                       {{rotulo(0, 0, "Data") + numero(1, 0, 0, 1) + numero(2, 0, 42434, 2)}})),
         {{"Data"}, {"01/01/1904"}, {"06/03/2020"}}},
        // Saved with the second sheet in front, a chart in it.
        {"grafico.xls",
         arquivo(livro(QByteArray(), {{rotulo(0, 0, "Errada")}, {folhaGrafico}}, 1)),
         {{"Codigo", "Valor"}, {"1", "10"}, {"2", "20"}}},
        // A chart sheet in front: the first worksheet is read.
        {"grafico-na-frente.xls",
         arquivo(livro(QByteArray(),
                       {{numero(0, 0, 7), 2}, {rotulo(0, 0, "Certa")}, {rotulo(0, 0, "Errada")}}, 0)),
         {{"Certa"}}},
        // A workbook stream small enough for the mini-stream, the third sheet in front.
        {"pequena.xls",
         arquivo(livro(QByteArray(),
                       {{rotulo(0, 0, "Errada")}, {rotulo(0, 0, "Errada")}, {rotulo(0, 0, "Certa")}}, 2)),
         {{"Certa"}}},
        // Compound files of 4096-byte sectors, the workbook in and out of the mini-stream.
        {"versao4.xls", composto({{QStringLiteral("Workbook"), livro(QByteArray(), {{muitas}})}}, 12).bytes,
         linhasMuitas},
        {"versao4-pequena.xls",
         composto({{QStringLiteral("Workbook"), livro(QByteArray(), {{rotulo(0, 0, "Certa")}})}}, 12).bytes,
         {{"Certa"}}},
        {"versao3.xls", arquivo(livro(QByteArray(), {{muitas}})), linhasMuitas},
        // Excel 5/95: strings in the workbook's code page, a formula's text too.
        {"excel95.xls",
         arquivo(livro(registro(0x0042, u16(1252)) + estilo(0, 0x0500) + estilo(14, 0x0500),
                       {{registro(0x0204, u16(0) + u16(0) + u16(0) + texto5("Nome")) +
                         registro(0x0204, u16(0) + u16(1) + u16(0) + texto5("Data")) +
                         registro(0x0204, u16(1) + u16(0) + u16(0) + texto5("Jos\xe9 \x80")) +
                         numero(1, 1, 42434, 1) + formula(2, 0, resultadoEspecial(0)) +
                         registro(0x0207, texto5("Concei\xe7\xe3o"))}},
                       0, 0x0500),
                 QStringLiteral("Book")),
         {{"Nome", "Data"},
          {QString::fromUtf8("José €"), "05/03/2016"},
          {QString::fromUtf8("Conceição"), ""}}},
        {"excel95-cirilico.xls",
         arquivo(livro(registro(0x0042, u16(1251)),
                       {{registro(0x0204, u16(0) + u16(0) + u16(0) + texto5("\xcf\xf0\xe8\xe2\xe5\xf2"))}}, 0,
                       0x0500),
                 QStringLiteral("Book")),
         {{QString::fromUtf8("Привет")}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto p = LerPlanilha(gravar(c.nome, c.bytes));
        EXPECT_EQ(p.erro, QString());
        EXPECT_EQ(p.linhas.listas(), c.linhas);
    }
}

// A workbook this system does not read says so, whatever its name; a damaged or
// encrypted one is refused before it costs more than the file.
TEST_F(LeitorXlsTest, OlderFormatsMarkupAndDamagedFilesAreRefusedWithAMessage) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString erro;
    };
    const QByteArray biff4 = registro(0x0409, u16(0) + u16(0x10) + u16(0)) + numero(0, 0, 1) + eof();
    const QByteArray umaFolha = livro(QByteArray(), {{rotulo(0, 0, "Codigo") + numero(1, 0, 1)}});
    // A workbook past the mini-stream, its chain of sectors turned back on itself.
    QByteArray celulas = rotulo(0, 0, "Codigo");
    for (int l = 1; l < 400; ++l)
        celulas += numero(l, 0, l);
    Composto laco = composto({{QStringLiteral("Workbook"), livro(QByteArray(), {{celulas}})}});
    const QList<quint32> setores = laco.setores.value(QStringLiteral("Workbook"));
    EXPECT_GT(setores.size(), 8);
    ligarSetor(laco.bytes, setores.value(5), setores.value(2));
    // A stream that says it is longer than the file.
    QByteArray longo = arquivo(umaFolha);
    {
        const qsizetype diretorio = (qsizetype(quint8(longo[0x30])) + 1) * 512;
        longo.replace(diretorio + 128 + 0x78, 4, u32(0x7FFFFFF0u));
    }
    const QList<Caso> casos = {
        {"excel4.xls", biff4, kFormato},
        {"excel4-composto.xls", arquivo(biff4), kFormato},
        {"excel2.xls", registro(0x0009, u16(2) + u16(0x10)) + eof(), kFormato},
        {"pagina.xls",
         "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\">\n<body><table><tr><td>Codigo</td></tr>"
         "<tr><td>1</td></tr></table></body></html>",
         kFormato},
        {"pagina-bom.xls", "\xEF\xBB\xBF\r\n  <!DOCTYPE html>\n<html><body></body></html>", kFormato},
        {"tabela.xls", "<TABLE><TR><TD>Codigo</TD></TR></TABLE>", kFormato},
        {"xml.xls",
         "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n<Workbook "
         "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"></Workbook>",
         kFormato},
        {"xml-utf16.xls", QByteArray("\xFF\xFE<\0?\0x\0m\0l\0 \0", 14), kFormato},
        {"senha.xls",
         arquivo(livro(registro(0x002F, u16(1) + QByteArray(52, '\0')), {{rotulo(0, 0, "Codigo")}})),
         kInvalida},
        {"documento.xls", composto({{QStringLiteral("WordDocument"), QByteArray(600, 'w')}}).bytes, kFormato},
        {"cifrado.xls",
         composto({{QStringLiteral("EncryptionInfo"), QByteArray(200, 'i')},
                   {QStringLiteral("EncryptedPackage"), QByteArray(5000, 'p')}})
             .bytes,
         kInvalida},
        {"laco.xls", laco.bytes, kInvalida},
        {"longo.xls", longo, kInvalida},
        {"sem-texto.xls", arquivo(livro(textos({"Codigo"}), {{rotuloSst(0, 0, 0) + rotuloSst(1, 0, 1)}})),
         kInvalida},
        {"cortada.xls", arquivo(umaFolha).left(700), kInvalida},
        // A workbook stream that ends in the middle of its sheet, or of its globals.
        {"folha-cortada.xls", arquivo(umaFolha.left(umaFolha.size() - eof().size() - 2)), kInvalida},
        {"globais-cortadas.xls", arquivo(livro(textos({"Codigo"}), {{rotuloSst(0, 0, 0)}}).left(60)),
         kInvalida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto p = LerPlanilha(gravar(c.nome, c.bytes));
        EXPECT_EQ(p.erro, c.erro);
        EXPECT_TRUE(p.linhas.isEmpty());
    }
}

// One long shared string in a few thousand cells is little to read but too much text
// for the grid.
TEST_F(LeitorXlsTest, TooMuchTextForTheGridIsRefused) {
    // Ten titled columns: the cells the grid would hold (cells past the titles it never
    // holds, and they cost nothing).
    QByteArray celulas;
    for (int c = 0; c < 10; ++c)
        celulas += rotulo(0, c, QStringLiteral("T%1").arg(c));
    for (int l = 1; l <= 420; ++l)
        for (int c = 0; c < 10; ++c)
            celulas += rotuloSst(l, c, 0);
    const auto p =
        LerPlanilha(gravar("longa.xls", arquivo(livro(textos({QString(65535, 'x')}), {{celulas}}))));
    EXPECT_EQ(p.erro, kGrande);
    EXPECT_TRUE(p.linhas.isEmpty());
}

// What the reader finds in real workbooks written by other programs.
struct Celulas final : tarvio::planilha::xls::Receptor {
    void formatos(const QList<tarvio::planilha::xls::Formato>&, bool base) override { base1904 = base; }
    bool celula(int linha, int coluna, const tarvio::planilha::xls::Valor& v) override {
        using V = tarvio::planilha::xls::Valor;
        valores[{linha, coluna}] = v.tipo == V::Numero   ? QString::number(v.numero, 'g', 15)
                                   : v.tipo == V::Logico ? QString(v.numero ? "TRUE" : "FALSE")
                                                         : v.texto;
        return true;
    }
    QHash<QPair<int, int>, QString> valores;
    bool base1904 = false;
};

TEST(LeitorXlsReaisTest, RealWorkbooksAsExcelShowsThem) {
    struct Caso {
        const char* arquivo;
        QList<QStringList> linhas;
    };
    const QList<Caso> casos = {
        // Excel 5 records, booleans, a date; cells past the title columns left out.
        {"calamine-biff5_write.xls",
         {{"1", "2", "3"}, {"VERDADEIRO", "FALSO", ""}, {"foo", "bar", "19/02/2014"}, {"baz", "", "qux"}}},
        // The second sheet in front; a chart inside the first.
        {"calamine-xls_cross_sheet_chart.xls",
         {{"1", "1,75", "1,5", "0,75", "3"},
          {"2", "3,25", "3,5", "1,5", "6"},
          {"3", "4,75", "5,5", "2,25", "9"},
          {"4", "6,25", "7,5", "3", "12"},
          {"5", "7,75", "9,5", "3,75", "15"},
          {"6", "9,25", "11,5", "4,5", "18"},
          {"7", "10,75", "13,5", "5,25", "21"},
          {"8", "12,25", "15,5", "6", "24"}}},
        // A chart inside the sheet read.
        {"poi-45784.xls", {{"x", "y"}, {"1", "2"}, {"5", "10"}}},
        // Formulas across sheets, texts among their results, in the mini-stream.
        {"poi-3dFormulas.xls",
         {{"11", "22", "33"}, {"11", "22", "33"}, {"", "", ""}, {"", "", ""}, {"S2-A1", "S2-A2", ""}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto p = LerPlanilha(real(c.arquivo));
        EXPECT_EQ(p.erro, QString());
        EXPECT_EQ(p.linhas.listas(), c.linhas);
    }

    struct Celula {
        const char* arquivo;
        int linha, coluna;
        QString valor;
    };
    const QList<Celula> celulas = {
        {"poi-13796.xls", 0, 1, "Total dry production"},
        {"poi-13796.xls", 0, 4, "#REF!"},
        {"poi-BooleanFunctionsTestCaseData.xls", 4, 1, "TRUE"},
        {"poi-BooleanFunctionsTestCaseData.xls", 8, 1, "FALSE"},
        {"poi-BooleanFunctionsTestCaseData.xls", 6, 4, "#N/A"},
        {"poi-BooleanFunctionsTestCaseData.xls", 7, 4, "#NAME?"},
        {"poi-BooleanFunctionsTestCaseData.xls", 20, 1, "#VALUE!"},
        {"poi-BooleanFunctionsTestCaseData.xls", 11, 1, "5"},
        {"poi-DateTimeToNumberTestCases.xls", 4, 5, "15:43:09"},
        {"poi-DateTimeToNumberTestCases.xls", 4, 1, "0.654965277777778"},
        {"poi-DateTimeToNumberTestCases.xls", 8, 1, "#VALUE!"},
        {"poi-63819.xls", 1, 1, "43862"},
        {"csvkit-test_skip_lines.xls", 4, 0, "Chicago Reader"},
        {"csvkit-test_skip_lines.xls", 4, 1, "24472"},
        {"csvkit-test_skip_lines.xls", 4, 3, "TRUE"},
        {"csvkit-test_skip_lines.xls", 6, 3, "FALSE"},
        {"csvkit-test_skip_lines.xls", 8, 0, QString::fromUtf8("Unicode! Σ")},
    };
    QHash<QString, Celulas> lidas;
    for (const Celula& c : celulas) {
        SCOPED_TRACE(QString("%1 %2,%3").arg(c.arquivo).arg(c.linha).arg(c.coluna).toStdString());
        if (!lidas.contains(c.arquivo)) {
            QFile f(real(c.arquivo));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_EQ(tarvio::planilha::xls::Ler(QByteArrayView(bytes), lidas[c.arquivo]),
                      tarvio::planilha::xls::Resultado::Lida);
        }
        EXPECT_EQ(lidas[c.arquivo].valores.value({c.linha, c.coluna}), c.valor);
    }
    // Dates there count from 1904.
    EXPECT_TRUE(lidas["csvkit-test_skip_lines.xls"].base1904);
    EXPECT_FALSE(lidas["poi-13796.xls"].base1904);
}

} // namespace
