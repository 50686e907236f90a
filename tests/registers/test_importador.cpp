/*
 * Drives the import screen as a user would: a file is chosen through the test's file dialog,
 * btnImportar reads it into the grid, an option names the target table, and btnSalvar replaces
 * that table with the rows that convert. The tests then compare the closing message, the table and
 * the error log. The order counts: a save needs a sheet read and a target chosen, and a finished
 * save clears the choice. The dialog, the message list, the database and the log are shared by the
 * steps of a test.
 */
#include "core/ErrorLog.h"
#include "finance/support_financeiro.h"
#include "logistics/support_frete.h"
#include "registers/support_xlsx.h"

#include "DemoInstallation.h"
#include "core/ImportadorPlanilha.h"
#include "core/Module1.h"
#include "registers/frmCadImportador.h"
#include "support/WidgetSupport.h"
#include "ui/Grid.h"
#include "ui/ImageButton.h"
#include "ui/Screen.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

using namespace tarvio::test::frete;
using tarvio::MsgAnswer;
using tarvio::test::controle;
using tarvio::test::messages;
using tarvio::ui::ScreenRegistry;

namespace {

// The order fixes the letters in the refusals: Codigo is column A and UF, the eighth, is H. Nome
// is the eleventh, so grid column 10.
const QString kClientes =
    "Codigo;Situacao;Limite;Email;Endereco;Numero;Cidade;UF;DDD;Telefone;Nome;Vendedor\n";

// Keeps the import screen open for the whole test, so that one test can import and save several
// times through the same window.
class ImportadorTest : public FinanceiroTest {
protected:
    void SetUp() override {
        FinanceiroTest::SetUp();
        // The session is set before the screen is opened, so the screen opens for an
        // administrator.
        entrar(QStringLiteral("ADMIN"), QString::fromUtf8("Administração"));
        tela = abrir<frmCadImportador>();
    }

    QRadioButton* opcao(const char* nome) { return tela->findChild<QRadioButton*>(nome); }

    // Puts the text in a file as UTF-8, makes that file the dialog's answer and clicks the import
    // button, so that when it returns the grid has been read. An assertion that fails here ends
    // the helper, not the test.
    void ler(const QString& nome, const QString& texto) {
        const QString caminho = rootDir() + "/" + nome;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        // Closed before the click, or the part still in the buffer would be missing from what the
        // importer reads.
        f.close();
        dialogo->caminho = caminho;
        controle<tarvio::ui::ImageButton>(tela, "btnImportar")->click();
    }

    int clientes() { return valor("select count(*) from Cad_Clientes").toInt(); }

    frmCadImportador* tela = nullptr;
};

TEST_F(ImportadorTest, ABadRowIsRejectedAndCountedAndTheOthersReplaceTheTable) {
    // More than three clients are needed beforehand, so that the three found at the end can only
    // mean that the old ones were replaced.
    ASSERT_GT(clientes(), 3);
    // Three rows are good and three are not: "ABC" is no number, "SPX" is too long for a state,
    // and the code of fourteen digits is beyond a 32-bit integer. They alternate, so a refusal
    // must not stop the rows after it.
    ler("clientes.csv", kClientes + "007;A;1.500,50;a@b.com;Rua 1;10;Campinas;SP;19;32320000;Lab Um;Ana\n"
                                    "ABC;A;0;;;;;;;;Sem Codigo;\n"
                                    "8;A;12,5;;;;;SPX;;;Estado Longo;\n"
                                    "9;I;;;;;;;;;Lab Nove;\n"
                                    "12345678901234;A;;;;;;;;;Grande;\n"
                                    "10;A;3.5;;;;;;;;Lab Dez;\n");
    // The titles and six rows. The sheet counts its title line as row 1, so grid row 2, the one
    // with "ABC", is reported as "Linha 3".
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), 7);
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->cols(), 12);
    fotografar(tela, "importador");
    opcao("optClientes")->setChecked(true);
    controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
    // The closing message names each refused row: sheet row, column, reason; and the log.
    EXPECT_EQ(
        messages().texts().last(),
        QString::fromUtf8("Importação de Clientes Concluído !\nLinhas gravadas: 3\nLinhas rejeitadas: 3\n\n"
                          "Linhas recusadas:\n"
                          "Linha 3, coluna A (Codigo): \"ABC\" não é um número inteiro aceito\n"
                          "Linha 4, coluna H (UF): texto com mais de 2 caracteres\n"
                          "Linha 6, coluna A (Codigo): \"12345678901234\" não é um número inteiro aceito\n"
                          "Veja também o registro de erros: ") +
            tarvio::error_log::path());
    const auto l = linhas("select Codigo, Cliente_LimiteCredito, trim(Cliente_Nome), Ativo from Cad_Clientes "
                          "order by Codigo");
    ASSERT_EQ(l.size(), 3);
    // By code the rows are 7, 9 and 10. "007" is read as the number 7, and "1.500,50" by the
    // Brazilian rule as 1500.50.
    EXPECT_EQ(l[0][0].toInt(), 7);
    EXPECT_DOUBLE_EQ(l[0][1].toDouble(), 1500.50);
    EXPECT_EQ(l[0][2].toString(), "LAB UM");
    EXPECT_EQ(l[0][3].toString(), "S");
    // An empty limit is stored as null, not as zero.
    EXPECT_TRUE(l[1][1].isNull());
    // A lone point before one digit is taken as the decimal mark: "3.5" is 3.5, where the point of
    // "1.500,50" only groups thousands.
    EXPECT_DOUBLE_EQ(l[2][1].toDouble(), 3.5);
    // Each refused row is in the error log with its sheet row, column and value.
    const QString log = readErrorLog();
    // The log names the column of the table and the message that of the sheet: UF there is
    // Cliente_Estado here.
    for (const char* registro :
         {"Linha 3 da planilha recusada: valor inválido para Codigo: \"ABC\"",
          "Linha 4 da planilha recusada: valor inválido para Cliente_Estado: \"SPX\"",
          "Linha 6 da planilha recusada: valor inválido para Codigo: \"12345678901234\""})
        EXPECT_TRUE(log.contains(QString::fromUtf8(registro))) << registro << "\n" << log.toStdString();
    EXPECT_TRUE(log.contains(" - Sub:Importar - ")) << log.toStdString();
    // Cleared: a second save has no target.
    EXPECT_FALSE(opcao("optClientes")->isChecked());
    messages().clear();
    controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
    EXPECT_EQ(messages().texts(), QStringList{QString::fromUtf8("Selecione um tipo de Importação!")});
}

// A sheet meant for another table refuses every row: the log gets the first hundred
// and one line for the rest, so its earlier records are not rolled away.
TEST_F(ImportadorTest, ASheetOfRefusedRowsLogsTheFirstHundredAndCountsTheRest) {
    // One good row comes first, on sheet row 2, so the save is not abandoned as a whole. The bad
    // rows start at row 3, which puts X0 on row 3 and X9 on row 12.
    QString texto = kClientes + "1;A;0;;;;;;;;Lab Um;\n";
    for (int i = 0; i < 150; ++i)
        texto += QStringLiteral("X%1;A;0;;;;;;;;Nome;\n").arg(i);
    ler("clientes.csv", texto);
    opcao("optClientes")->setChecked(true);
    controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
    const QString fim = messages().texts().last();
    EXPECT_TRUE(fim.contains("Linhas gravadas: 1\nLinhas rejeitadas: 150\n\nLinhas recusadas:\n"));
    // Ten rows shown, then how many more and where they are.
    EXPECT_EQ(fim.count(QString::fromUtf8("não é um número inteiro aceito")),
              tarvio::planilha::kRecusasNaMensagem);
    EXPECT_TRUE(
        fim.contains(QString::fromUtf8("Linha 3, coluna A (Codigo): \"X0\" não é um número inteiro aceito")));
    EXPECT_TRUE(fim.contains(QString::fromUtf8("Linha 12, coluna A (Codigo): \"X9\"")));
    // The closing quote belongs to the check, so that a value merely starting with X10 would not
    // be taken for it.
    EXPECT_FALSE(fim.contains("\"X10\""));
    EXPECT_TRUE(fim.contains(QString::fromUtf8("... e mais 140 linha(s) recusada(s).")));
    EXPECT_TRUE(
        fim.endsWith(QString::fromUtf8("Veja também o registro de erros: ") + tarvio::error_log::path()));
    const QString log = readErrorLog();
    // X0 to X99 are the hundred logged one by one; the other fifty share a single line. The limit
    // of the log is apart from that of the message, so both are checked.
    EXPECT_EQ(log.count(QString::fromUtf8("da planilha recusada: valor inválido")), 100);
    EXPECT_TRUE(log.contains("\"X99\"")) << log.toStdString();
    EXPECT_FALSE(log.contains("\"X100\""));
    EXPECT_TRUE(
        log.contains(QString::fromUtf8("Mais 50 linha(s) da planilha recusada(s) por valor inválido.")));
}

TEST_F(ImportadorTest, DatesAndNumbersAreConvertedToTheirColumns) {
    // The first three rows give one date in three forms: day first, ISO, and a workbook's day
    // count, where 42434 is 05/03/2016. The last three each have one bad cell, in the columns
    // Cliente, Data and Valor, so each refusal has one cause.
    ler("orcamentos.csv", "Codigo;Cliente;Data;Valor;Vendedor\n"
                          "1;10;05/03/2016;100,5;1\n"
                          "2;10;2016-03-05;100.5;1\n"
                          "3;10;42434;1.234,56;1\n"
                          "4;12,5;05/03/2016;1;1\n"
                          "5;10;31/02/2016;1;1\n"
                          "6;10;05/03/2016;ABC;1\n");
    opcao("optOrcamentos")->setChecked(true);
    controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
    EXPECT_TRUE(messages().texts().last().startsWith(QString::fromUtf8(
        "Importação de Orçametos Concluído !\nLinhas gravadas: 3\nLinhas rejeitadas: 3\n\n")));
    for (const char* recusa : {"Linha 5, coluna B (Cliente): \"12,5\" não é um número inteiro aceito",
                               "Linha 6, coluna C (Data): \"31/02/2016\" não é uma data",
                               "Linha 7, coluna D (Valor): \"ABC\" não é um número"})
        EXPECT_TRUE(messages().texts().last().contains(QString::fromUtf8(recusa))) << recusa;
    const auto l =
        linhas("select Codigo, Data_Orcamento, Valor_Orcamento from Cad_Orcamentos order by Codigo");
    ASSERT_EQ(l.size(), 3);
    for (const auto& linha : l)
        EXPECT_TRUE(linha[1].toString().startsWith("2016-03-05")) << linha[1].toString().toStdString();
    // The row with code 3: in "1.234,56" the point groups thousands and the comma is the decimal
    // mark.
    EXPECT_DOUBLE_EQ(l[2][2].toDouble(), 1234.56);
}

// A workbook's numbers keep their value whatever the process locale: the text the
// reader makes of them is read back by the Brazilian rule ("1.125" there is 1125).
TEST_F(ImportadorTest, WorkbookDecimalsKeepTheirValueUnderAnotherLocale) {
    // A default QLocale is a copy of the current one, so it is taken before the default changes.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Puts the locale back when the test ends, even when an assertion returns early; left as it
    // is, the change would reach the tests that run afterwards in this process.
    struct Volta {
        QLocale l;
        ~Volta() { QLocale::setDefault(l); }
    } volta{antes};
    const QString caminho = rootDir() + "/decimais.xlsx";
    // The titles are inline strings, so the workbook needs no shared strings part.
    QByteArray folha = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t></is></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><t>Cliente</t></is></c>"
                       "<c r=\"C1\" t=\"inlineStr\"><is><t>Data</t></is></c>"
                       "<c r=\"D1\" t=\"inlineStr\"><is><t>Valor</t></is></c>"
                       "<c r=\"E1\" t=\"inlineStr\"><is><t>Vendedor</t></is></c></row>";
    // Plain decimals, and one written with an exponent (read the general way).
    const char* valores[] = {"1.125", "1234.567", "0.5", "1.2345E1"};
    // The titles take row 1, so i = 0 writes row 2 with code 1. Values go in without a type, which
    // makes them numbers; the date is a plain day count in a cell without a date format.
    for (int i = 0; i < 4; ++i) {
        const QByteArray r = QByteArray::number(i + 2);
        folha += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + QByteArray::number(i + 1) +
                 "</v></c><c r=\"B" + r + "\"><v>10</v></c><c r=\"C" + r + "\"><v>42434</v></c>" +
                 "<c r=\"D" + r + "\"><v>" + valores[i] + "</v></c><c r=\"E" + r + "\"><v>1</v></c></row>";
    }
    tarvio::test::gravarXlsx(caminho, folha);
    dialogo->caminho = caminho;
    controle<tarvio::ui::ImageButton>(tela, "btnImportar")->click();
    opcao("optOrcamentos")->setChecked(true);
    controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
    ASSERT_FALSE(messages().texts().isEmpty());
    EXPECT_TRUE(messages().texts().last().contains("Linhas gravadas: 4\nLinhas rejeitadas: 0"))
        << messages().texts().last().toStdString();
    const auto l = linhas("select Valor_Orcamento from Cad_Orcamentos order by Codigo");
    ASSERT_EQ(l.size(), 4);
    // The last value was written as 1.2345E1, which is 12.345. The order matches that of valores
    // because the codes were given in sequence.
    const double esperados[] = {1.125, 1234.567, 0.5, 12.345};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(l[i][0].toDouble(), esperados[i]) << i;
}

// The cell of a date column: dd/mm/yyyy, an ISO date (what follows its first ten
// characters aside) or a workbook's day count up to 31/12/9999; nothing looser.
TEST_F(ImportadorTest, DateCellsAreDayMonthYearIsoOrADayCount) {
    // Codes 1 to 4 must be stored: blanks around a date, slashes in the ISO order and a time after
    // the day are accepted, and 2958465 is 31/12/9999. The next count, 2958466, is past the last
    // day and 0 is no day; a year of two digits, a day or month of one digit, and points are
    // refused.
    ler("orcamentos.csv", "Codigo;Cliente;Data;Valor;Vendedor\n"
                          "1;10; 05/03/2016 ;1;1\n"
                          "2;10;2016/03/05;1;1\n"
                          "3;10;2016-03-05T10:00;1;1\n"
                          "4;10;2958465;1;1\n"
                          "5;10;2958466;1;1\n"
                          "6;10;0;1;1\n"
                          "7;10;05/03/16;1;1\n"
                          "8;10;5/3/2016;1;1\n"
                          "9;10;05.03.2016;1;1\n");
    opcao("optOrcamentos")->setChecked(true);
    controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
    EXPECT_TRUE(
        messages().texts().last().contains(QString::fromUtf8("Linhas gravadas: 4\nLinhas rejeitadas: 5\n")))
        << messages().texts().last().toStdString();
    QStringList datas;
    // Code and date are joined, so a row stored under the wrong code fails too; ten characters are
    // kept, which cuts off a time of day.
    for (const auto& linha : linhas("select Codigo, Data_Orcamento from Cad_Orcamentos order by Codigo"))
        datas << linha[0].toString() + QLatin1Char('=') + linha[1].toString().left(10);
    EXPECT_EQ(datas, QStringList({"1=2016-03-05", "2=2016-03-05", "3=2016-03-05", "4=9999-12-31"}));
}

// Saves that end with no row stored, each for its own reason. The table must keep its rows and no
// transaction may stay open, as one left behind would take in whatever is done next.
TEST_F(ImportadorTest, NothingStoredLeavesTheTableAsItWas) {
    const int antes = clientes();
    struct Caso {
        const char* nome;
        QString texto;
        // Answers are queued before the save. With none queued the question gets the default
        // answer, which lets the save go on, as the cases with a second message show.
        QList<MsgAnswer> respostas;
        QStringList mensagens;
        bool bancoRecusa = false;
    };
    const QString confirma =
        QString::fromUtf8("Os dados atuais de Clientes serão substituídos pelos da planilha. Confirma?");
    const QList<Caso> casos = {
        {"every row bad",
         kClientes + "ABC;A;;;;;;;;;X;\n;A;;;;;;;;;Y;\n1,5;A;;;;;;;;;Z;\n",
         {},
         {confirma,
          QString::fromUtf8("Nenhuma linha da planilha pôde ser gravada! A tabela não foi alterada.\n\n"
                            "Linhas recusadas:\n"
                            "Linha 2, coluna A (Codigo): \"ABC\" não é um número inteiro aceito\n"
                            "Linha 3, coluna A (Codigo): vazia, e a coluna é obrigatória\n"
                            "Linha 4, coluna A (Codigo): \"1,5\" não é um número inteiro aceito\n"
                            "Veja também o registro de erros: ") +
              tarvio::error_log::path()},
         false},
        {"said no", kClientes + "1;A;;;;;;;;;X;\n", {MsgAnswer::No}, {confirma}, false},
        // The emptying went through; the database refuses every row after it.
        {"every row refused by the database",
         kClientes + "1;A;;;;;;;;;X;\n2;A;;;;;;;;;Y;\n",
         {},
         {confirma,
          QString::fromUtf8("Nenhuma linha da planilha pôde ser gravada! A tabela não foi alterada.\n\n"
                            "Linhas recusadas:\n"
                            "Linha 2: o banco de dados não aceitou a linha (código repetido?)\n"
                            "Linha 3: o banco de dados não aceitou a linha (código repetido?)\n"
                            "Veja também o registro de erros: ") +
              tarvio::error_log::path()},
         true},
        {"titles only", kClientes, {}, {"Importe uma planilha antes de salvar!"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with an empty message list, because the screen and the list are shared
        // by them all.
        messages().clear();
        ler("c.csv", c.texto);
        for (MsgAnswer a : c.respostas)
            messages().enqueue(a);
        opcao("optClientes")->setChecked(true);
        // The refusal is set up after the import and lifted straight after the save, so it covers
        // that save alone. It stops inserts and not deletes: the table has already been emptied
        // when the first row fails, and only a rollback can bring the clients back.
        if (c.bancoRecusa)
            tarvio::test::recusar("before insert on Cad_Clientes");
        controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
        if (c.bancoRecusa)
            tarvio::test::aceitar();
        // The whole list is compared: a No ends with the question itself, and a sheet of titles
        // only is turned away before any question is asked.
        EXPECT_EQ(messages().texts(), c.mensagens);
        EXPECT_EQ(clientes(), antes);
        EXPECT_FALSE(tarvio::test::transacaoAberta());
    }
}

TEST_F(ImportadorTest, AWorkbookThatCannotBeReadSaysSoAndKeepsTheGrid) {
    // A good sheet is read first, so that there is something for the failed imports to leave in
    // place.
    ler("c.csv", kClientes + "1;A;;;;;;;;;X;\n");
    const QString formato =
        QString::fromUtf8("Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv");
    // Another kind of zip, and a picture chosen by mistake: refused, told and logged.
    for (const QString& arquivo : {tarvio::test::fixturesDir() + "/planilhas/planilha.ods",
                                   tarvio::test::fixturesDir() + "/documents/cmyk.jpg"}) {
        SCOPED_TRACE(arquivo.toStdString());
        dialogo->caminho = arquivo;
        controle<tarvio::ui::ImageButton>(tela, "btnImportar")->click();
        EXPECT_EQ(messages().texts().last(), formato);
        // Still the titles and the one client, with the name in column 10: a file is refused
        // before the grid is touched.
        EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), 2);
        EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->textMatrix(1, 10), "X");
        const QString log = readErrorLog();
        EXPECT_TRUE(log.contains("Importar")) << log.toStdString();
        // The log adds the file's path, which the message on the screen leaves out.
        EXPECT_TRUE(log.contains(formato + " (" + arquivo + ")")) << log.toStdString();
    }
    // The active sheet of a workbook, its dates as dd/mm/yyyy.
    dialogo->caminho = tarvio::test::fixturesDir() + "/planilhas/segunda.xlsx";
    controle<tarvio::ui::ImageButton>(tela, "btnImportar")->click();
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), 2);
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->textMatrix(1, 1), "01/01/1904");
}

// Date cells whose value no date has (1e308, NaN, infinities, past 9999) refuse their
// row as any bad value does, instead of storing no date.
TEST_F(ImportadorTest, DateCellsNoDateHasRefuseTheirRow) {
    dialogo->caminho = tarvio::test::fixturesDir() + "/planilhas/orcamentos-datas.xlsx";
    controle<tarvio::ui::ImageButton>(tela, "btnImportar")->click();
    // The titles and six rows, of which one is stored and five refused, as counted below.
    ASSERT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), 7);
    fotografar(tela, "importador-datas");
    opcao("optOrcamentos")->setChecked(true);
    controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
    const QString mensagem = messages().texts().last();
    EXPECT_TRUE(mensagem.contains("Linhas gravadas: 1\nLinhas rejeitadas: 5")) << mensagem.toStdString();
    // Four of the five refusals are quoted as the grid shows them: a value that is no number or
    // has no end comes as "nan", "inf" or "-inf". The fifth is only covered by the count above.
    for (const char* recusada : {"Linha 4, coluna C (Data): \"nan\" não é uma data",
                                 "Linha 5, coluna C (Data): \"inf\" não é uma data",
                                 "Linha 6, coluna C (Data): \"-inf\" não é uma data",
                                 "Linha 7, coluna C (Data): \"3000000\" não é uma data"})
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(recusada))) << recusada << "\n"
                                                                    << mensagem.toStdString();
    const auto l = linhas("select Codigo, substr(Data_Orcamento, 1, 10) from Cad_Orcamentos");
    // A single row left in the table means that no refused row was stored with an empty date.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0][0].toInt(), 902);
    EXPECT_EQ(l[0][1].toString(), "2016-03-05");
}

// The demo's samples, as the demo builder writes them: each format of each target
// stores its rows (the clients' one bad row rejected) with codes, CNPJs and dates intact.
TEST_F(ImportadorTest, EverySampleOfTheDemoImportsIntoItsTarget) {
    const QString pasta = rootDir() + "/demo";
    const QStringList escritas = tarvio::demo::GravarPlanilhasDemo(pasta);
    // Seven samples, each in three formats.
    EXPECT_EQ(escritas.size(), 21);
    // One sample, with its target and what it should give. The counts are the same for its three
    // formats, so a format that reads a cell differently fails against the others.
    struct Caso {
        const char* arquivo;
        const char* opcao;
        int gravadas, rejeitadas;
        // Chosen where a careless conversion would show: accents, a date, or a number kept as
        // text. "01838723000127" and "000451" would lose their leading zeros if they passed
        // through a number.
        const char* consulta; // one value that shows the conversion
        QString esperado;
    };
    const QList<Caso> casos = {
        {"clientes", "optClientes", 4, 1, "select trim(Cliente_Nome) from Cad_Clientes where Codigo=1002",
         QString::fromUtf8("LABORATÓRIO SÃO JOSÉ S/A")},
        {"orcamentos", "optOrcamentos", 4, 0,
         "select substr(Data_Orcamento, 1, 10) from Cad_Orcamentos where Codigo=50003", "2024-04-02"},
        {"itens-de-orcamento", "optOrcamentoItens", 5, 0,
         "select Qtde * Valor_Unitario from Cad_OrcamentoItens where Codigo=5", "22140"},
        {"transportadoras", "optTransportadoras", 3, 0,
         "select trim(CNPJ) from Cad_Transportadoras where Codigo=3", "01838723000127"},
        {"vendedores", "optVendedores", 4, 0, "select trim(Regiao) from Cad_Vendedores where Codigo=2",
         QString::fromUtf8("RIBEIRÃO PRETO")},
        {"produtos", "optProdutos", 4, 0, "select count(*) from Cad_Produtos where Codigo in (123, 4501, 77)",
         "3"},
        {"pedidos", "optPedidos", 3, 0,
         "select substr(Vencimento_Nota, 1, 10) || ' ' || trim(Cotacao_frete_Nro) from Cad_Pedidos "
         "where Codigo=70001",
         "2024-04-07 000451"},
    };
    for (const Caso& c : casos) {
        // The target's entry gives the message and the table, so neither is repeated in the cases.
        // The option names are compared by content, as two pointers to equal texts may differ.
        const auto alvo = std::find_if(tarvio::planilha::Alvos().begin(), tarvio::planilha::Alvos().end(),
                                       [&](const auto& a) { return qstrcmp(a.opcao, c.opcao) == 0; });
        ASSERT_NE(alvo, tarvio::planilha::Alvos().end());
        // The three formats go one after another into the same table. Each save replaces what the
        // one before stored, so the count stays at gravadas instead of adding up.
        for (const char* formato : {".xlsx", ".xls", ".csv"}) {
            const QString arquivo = QString::fromLatin1(c.arquivo) + formato;
            SCOPED_TRACE(arquivo.toStdString());
            ASSERT_TRUE(escritas.contains(pasta + "/" + arquivo));
            messages().clear();
            dialogo->caminho = pasta + "/" + arquivo;
            controle<tarvio::ui::ImageButton>(tela, "btnImportar")->click();
            // One title row and the data rows, good and bad alike: for the clients 1 + 4 + 1 = 6.
            // Rows are refused at the save, not when the file is read.
            EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "Grade")->rows(), 1 + c.gravadas + c.rejeitadas);
            // Set again for each file, since a finished save clears the choice.
            opcao(c.opcao)->setChecked(true);
            controle<tarvio::ui::ImageButton>(tela, "btnSalvar")->click();
            ASSERT_FALSE(messages().texts().isEmpty());
            const QString contagem = QString::fromUtf8(alvo->mensagem) +
                                     QStringLiteral("\nLinhas gravadas: %1\nLinhas rejeitadas: %2")
                                         .arg(c.gravadas)
                                         .arg(c.rejeitadas);
            // With nothing refused the message ends at the counts and is compared whole. The
            // clients' bad row adds a list after them, of which only the beginning is compared.
            if (c.rejeitadas == 0) {
                EXPECT_EQ(messages().texts().last(), contagem);
            } else {
                EXPECT_TRUE(messages().texts().last().startsWith(contagem + "\n\nLinhas recusadas:\nLinha "))
                    << messages().texts().last().toStdString();
            }
            EXPECT_EQ(valor(QStringLiteral("select count(*) from ") + alvo->tabela).toInt(), c.gravadas);
            EXPECT_EQ(valor(c.consulta).toString(), c.esperado);
        }
    }
}

} // namespace
