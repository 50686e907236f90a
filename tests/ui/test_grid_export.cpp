/*
 * Checks how the texts of a grid are typed and how a grid is written to a workbook or a CSV. The
 * typing and formula tests call the ui functions directly; the others open a small list screen,
 * queue the path the save dialog will answer, fire a menu action or its shortcut, then compare the
 * file, the dialog's requests and the messages shown. An answer has to be queued before the action
 * fires, because an action fired with none queued counts as a cancelled dialog.
 */
#include "TestSupport.h"
#include "WidgetSupport.h"
#include "support_planilhas.h"

#include "core/LeitorPlanilha.h"
#include "ui/Grid.h"
#include "ui/GridExport.h"
#include "ui/Grids.h"
#include "ui/Screen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiArea>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <sys/stat.h>

using tarvio::MsgIcon;
using tarvio::test::DialogoDeGravar;
using tarvio::ui::Grid;
using tarvio::ui::SheetCell;

namespace {

/// A list as the screens make it: a hidden code column, titles, typed-looking texts.
class frmListaExportada : public tarvio::ui::Screen {
    Q_OBJECT
public:
    // The cells are the cases the tests below assert: 1.234,56 is grouped, 12,50 is not, 007 has
    // zeros to keep, 31/02/2026 is no real day, and the texts hold a separator, quotes and a line
    // break. Changing one means changing the expected rows of both the workbook and the CSV tests.
    frmListaExportada() {
        setObjectName(QStringLiteral("frmListaExportada"));
        // The slash is deliberate input: the suggested file name is expected to have a hyphen in
        // its place.
        setWindowTitle(QStringLiteral("Lista de Clientes/Vendas"));
        Grade = tarvio::ui::newGrid(QStringLiteral("Grade"), body());
        auto* layout = new QVBoxLayout(body());
        layout->addWidget(Grade);
        Grade->setCols(7);
        Grade->setRows(4);
        const QStringList titulos{QStringLiteral("Código"),     QStringLiteral("Cliente"),
                                  QStringLiteral("Valor"),      QStringLiteral("Data"),
                                  QStringLiteral("Código ERP"), QStringLiteral("CNPJ"),
                                  QStringLiteral("Obs")};
        // Width 0 hides column 0, so exported files begin at Cliente and grid column 1 becomes
        // column A of the sheet.
        const QList<int> larguras{0, 3000, 1500, 1200, 900, 2100, 1800};
        for (int c = 0; c < 7; ++c) {
            Grade->setTextMatrix(0, c, titulos.at(c));
            Grade->setColWidth(c, larguras.at(c));
        }
        const QList<QStringList> linhas{
            {"11", "ACME Ltda", "1.234,56", "05/03/2026", "007", "12.345.678/0001-90", "a;b"},
            {"12", "Beta \"B\" SA", "12,50", "29/02/2024", "0012", "12345678000190", "linha\numa"},
            {"13", "Gama", "-3", "31/02/2026", "42", "", "texto"}};
        // Row 0 of the text matrix holds the titles, so data row r goes to row r + 1.
        for (int r = 0; r < linhas.size(); ++r)
            for (int c = 0; c < 7; ++c)
                Grade->setTextMatrix(r + 1, c, linhas.at(r).at(c));
    }
    Grid* Grade;
};

// Gives each test its own MDI area, list screen and scripted save dialog.
class GridExportTest : public tarvio::test::TempProgramTest {
protected:
    // The order matters: open() is given no area, so the area is shown and registered with
    // usarArea() beforehand, and the dialog is installed before any action can ask for it.
    void SetUp() override {
        TempProgramTest::SetUp();
        dialogo = std::make_shared<DialogoDeGravar>();
        tarvio::test::instalar(dialogo);
        area.resize(1200, 700);
        area.show();
        tarvio::test::usarArea(&area);
        tela = tarvio::ui::ScreenRegistry::open<frmListaExportada>();
        // Lets the pending show and layout events run, so that the header has its geometry before
        // a test sends keys or reads widths.
        QApplication::processEvents();
    }
    // Searches the actions the grid offers at the moment of the call, by object name, and returns
    // null when none matches.
    QAction* acao(const char* nome) const {
        for (QAction* a : tela->Grade->contextActions())
            if (a->objectName() == QLatin1String(nome))
                return a;
        return nullptr;
    }
    // Only builds the path. Folders must be made by the caller, and the failure test relies on one
    // that was not.
    QString caminho(const QString& nome) const { return rootDir() + QLatin1Char('/') + nome; }

    QMdiArea area;
    // Shared with the installed hook: the tests keep this reference to queue answers in respostas
    // and to read what was asked in pedidos.
    std::shared_ptr<DialogoDeGravar> dialogo;
    // Borrowed from the registry's open(); the fixture does not delete it.
    frmListaExportada* tela = nullptr;
};

// Pins the line between values and codes. A leading zero makes a text (007), dots count only as
// groups of three (1.234.567 but not 1.2 or 12.50), and long runs of digits stay text: nine digits
// are a number, eleven are not.
TEST(ClassifyCell, BrazilianNumbersAndDatesAreTypedAndCodesStayText) {
    struct Caso {
        const char* texto;
        SheetCell::Kind tipo;
        // numero, decimais and agrupado are compared only when tipo is Number; in the other rows
        // their zeros are fillers.
        double numero;
        int decimais;
        bool agrupado;
    };
    // Several rows sit on a boundary. 31/02/2026 has the shape of a date but no such day exists,
    // 5/3/2026 lacks the two-digit day and month, and 05/03/1899 falls before 30/12/1899, the day
    // from which the workbook test counts its dates.
    const Caso casos[] = {
        {"1.234,56", SheetCell::Number, 1234.56, 2, true},
        {"12,50", SheetCell::Number, 12.5, 2, false},
        {"-3", SheetCell::Number, -3, 0, false},
        {"0", SheetCell::Number, 0, 0, false},
        {"0,75", SheetCell::Number, 0.75, 2, false},
        {" 42 ", SheetCell::Number, 42, 0, false},
        {"1.234.567", SheetCell::Number, 1234567, 0, true},
        {"987654321", SheetCell::Number, 987654321, 0, false},
        {"007", SheetCell::Text, 0, 0, false},
        {"0012", SheetCell::Text, 0, 0, false},
        {"12.345.678/0001-90", SheetCell::Text, 0, 0, false},
        {"12345678000190", SheetCell::Text, 0, 0, false}, // a CNPJ's digits
        {"11987654321", SheetCell::Text, 0, 0, false},    // a telephone
        {"1.2", SheetCell::Text, 0, 0, false},
        {"1.2345", SheetCell::Text, 0, 0, false},
        {"12.50", SheetCell::Text, 0, 0, false},
        {"1,2,3", SheetCell::Text, 0, 0, false},
        {"12,", SheetCell::Text, 0, 0, false},
        {"12,5%", SheetCell::Text, 0, 0, false},
        {"-", SheetCell::Text, 0, 0, false},
        {"1234567890123,456", SheetCell::Text, 0, 0, false}, // more digits than a double keeps
        {"abc", SheetCell::Text, 0, 0, false},
        {"05/03/2026", SheetCell::Date, 0, 0, false},
        {"29/02/2024", SheetCell::Date, 0, 0, false},
        {"31/02/2026", SheetCell::Text, 0, 0, false},
        {"5/3/2026", SheetCell::Text, 0, 0, false},
        {"05/03/1899", SheetCell::Text, 0, 0, false},
        {"05/03/2026 14:30", SheetCell::DateTime, 0, 0, false},
        {"05/03/2026 14:30:15", SheetCell::DateTime, 0, 0, false},
        {"", SheetCell::Empty, 0, 0, false},
        {"   ", SheetCell::Empty, 0, 0, false},
    };
    for (const Caso& c : casos) {
        // The loop uses EXPECT and not ASSERT, so a wrong case does not hide those after it; the
        // trace tells which text failed.
        SCOPED_TRACE(c.texto);
        const SheetCell cell = tarvio::ui::classifyCell(QString::fromUtf8(c.texto));
        EXPECT_EQ(cell.kind, c.tipo);
        if (c.tipo == SheetCell::Number) {
            EXPECT_DOUBLE_EQ(cell.number, c.numero);
            EXPECT_EQ(cell.decimals, c.decimais);
            EXPECT_EQ(cell.grouped, c.agrupado);
        }
    }
    // The table compares only the kind of a date, so the order of day and month is pinned here:
    // 05/03 is 5 March and not 3 May.
    const QDateTime quando = tarvio::ui::classifyCell(QStringLiteral("05/03/2026 14:30")).moment;
    EXPECT_EQ(quando.date(), QDate(2026, 3, 5));
    EXPECT_EQ(quando.time(), QTime(14, 30));
}

TEST_F(GridExportTest, TheContextMenuOffersBothExportsWithTheirKeysAndTheWidths) {
    // These stop the test on a missing action, since acao() returns null and the lines below
    // dereference it.
    ASSERT_NE(acao("acaoExportarExcel"), nullptr);
    ASSERT_NE(acao("acaoExportarCsv"), nullptr);
    ASSERT_NE(acao("acaoRestaurarLarguras"), nullptr);
    EXPECT_EQ(acao("acaoExportarExcel")->text(), QStringLiteral("Exportar para Excel…"));
    EXPECT_EQ(acao("acaoExportarExcel")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(acao("acaoExportarCsv")->text(), QStringLiteral("Exportar para CSV…"));
    EXPECT_EQ(acao("acaoExportarCsv")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_EQ(acao("acaoRestaurarLarguras")->text(), QStringLiteral("Restaurar larguras"));
}

TEST_F(GridExportTest, ExcelExportReadsBackAsTheGridShowsIt) {
    // The name the user typed has no extension: the file gets one.
    dialogo->respostas << caminho(QStringLiteral("clientes"));
    // Sends the key to the grid, so this covers the shortcut's wiring as well as the export; other
    // tests call trigger() directly.
    QTest::keyClick(tela->Grade, Qt::Key_E, Qt::ControlModifier);
    const QString arquivo = caminho(QStringLiteral("clientes.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(arquivo));

    ASSERT_EQ(dialogo->pedidos.size(), 1);
    EXPECT_EQ(dialogo->pedidos.at(0).titulo, QStringLiteral("Exportar para Excel"));
    EXPECT_EQ(QFileInfo(dialogo->pedidos.at(0).sugerido).fileName(),
              QStringLiteral("Lista de Clientes-Vendas.xlsx"));
    EXPECT_TRUE(dialogo->pedidos.at(0).filtro.contains(QStringLiteral("*.xlsx")));
    EXPECT_EQ(tarvio::test::messages().texts(),
              QStringList{QStringLiteral("Arquivo gravado: ") + QDir::toNativeSeparators(arquivo)});
    EXPECT_EQ(tarvio::test::messages().shown().at(0).icon, MsgIcon::Information);

    // The workbook reader: the hidden code column left out, numbers with the decimal
    // comma and no dots, dates as dates, codes with their zeros.
    const tarvio::planilha::Planilha lida = tarvio::planilha::LerPlanilha(arquivo);
    // An empty erro means the workbook was read; otherwise its text becomes the failure message.
    ASSERT_TRUE(lida.erro.isEmpty()) << lida.erro.toStdString();
    // Typed cells come back from their value and not from their format: 1.234,56 loses its dot and
    // 12,50 returns as 12,5. 31/02/2026 was written as text, so it returns unchanged.
    const QList<QStringList> esperado{
        {"Cliente", "Valor", "Data", "Código ERP", "CNPJ", "Obs"},
        {"ACME Ltda", "1234,56", "05/03/2026", "007", "12.345.678/0001-90", "a;b"},
        {"Beta \"B\" SA", "12,5", "29/02/2024", "0012", "12345678000190", "linha\numa"},
        {"Gama", "-3", "31/02/2026", "42", "", "texto"}};
    EXPECT_EQ(lida.linhas.listas(), esperado);

    // The sheet itself: bold titles, numbers and dates typed with their formats.
    const tarvio::test::FolhaXml folha = tarvio::test::lerFolhaXml(arquivo);
    ASSERT_TRUE(folha.lida);
    // The first, second and last of the six visible titles.
    for (const char* titulo : {"A1", "B1", "F1"}) {
        SCOPED_TRACE(titulo);
        EXPECT_TRUE(folha.celulas.value(QString::fromLatin1(titulo)).negrito);
        EXPECT_EQ(folha.celulas.value(QString::fromLatin1(titulo)).tipo, QStringLiteral("inlineStr"));
    }
    EXPECT_FALSE(folha.celulas.value(QStringLiteral("A2")).negrito);
    const auto numero = [&](const char* ref) { return folha.celulas.value(QString::fromLatin1(ref)); };
    // In the workbook format a cell without a type attribute is numeric, so an empty tipo means
    // the value was typed and not stored as a string.
    EXPECT_EQ(numero("B2").tipo, QString());
    EXPECT_DOUBLE_EQ(numero("B2").valor.toDouble(), 1234.56);
    // The text decides the format: 1.234,56 has a grouping dot and two decimals, giving #,##0.00,
    // while 12,50 has no dot and gives 0.00.
    EXPECT_EQ(numero("B2").formato, QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(numero("B3").valor.toDouble(), 12.5);
    EXPECT_EQ(numero("B3").formato, QStringLiteral("0.00"));
    EXPECT_EQ(numero("B4").tipo, QString());
    EXPECT_DOUBLE_EQ(numero("B4").valor.toDouble(), -3);
    EXPECT_EQ(numero("C2").tipo, QString());
    // A sheet stores a date as the days since 30/12/1899; for 05/03/2026 that is 46086. Only the
    // format makes it look like a date.
    EXPECT_DOUBLE_EQ(numero("C2").valor.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 5))));
    EXPECT_EQ(numero("C2").formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(numero("C4").tipo, QStringLiteral("inlineStr")); // no such day
    EXPECT_EQ(numero("D2").tipo, QStringLiteral("inlineStr"));
    // Typing goes cell by cell and not by column: in the same column D, 007 is a string and 42 is
    // a number.
    EXPECT_EQ(numero("D4").tipo, QString());
    EXPECT_EQ(numero("E3").tipo, QStringLiteral("inlineStr"));

    // Widths follow the grid's: a digit of the grid's face is a character of the sheet.
    const int digito = QFontMetrics(tela->Grade->font()).horizontalAdvance(QLatin1Char('0'));
    // Seven grid columns less the hidden one.
    ASSERT_EQ(folha.larguras.size(), 6);
    for (int c = 1; c <= 6; ++c) {
        SCOPED_TRACE(c);
        // Grid columns count from 0 and sheet columns from 1, but the hidden column 0 is left out,
        // so the same c names the same column in both.
        const double caracteres = double(tela->Grade->columnWidth(c)) / digito;
        // The sheet adds its cell padding, 5 pixels of a 7-pixel digit.
        EXPECT_NEAR(folha.larguras.value(c), caracteres + 5.0 / 7, 0.2);
    }
    // Cliente is laid at 3000 and Valor at 1500, so the difference between columns must survive
    // the conversion to characters.
    EXPECT_GT(folha.larguras.value(1), folha.larguras.value(2));
}

TEST_F(GridExportTest, CsvIsSemicolonSeparatedUtf8WithABomInTheOrderShown) {
    // The user moved a column and the screen hid a row: the file follows what is seen.
    tela->Grade->horizontalHeader()->moveSection(3, 1);
    // This index counts data rows only, unlike setTextMatrix(), where row 0 is the titles. Hiding
    // row 1 therefore hides Beta, which is text row 2, and the expected file goes from ACME to
    // Gama.
    tela->Grade->setRowHidden(1, true);
    // An extension in capitals counts as one: the file is looked for under this very name, with
    // nothing added.
    dialogo->respostas << caminho(QStringLiteral("lista.CSV"));
    QTest::keyClick(tela->Grade, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogo->pedidos.size(), 1);
    EXPECT_EQ(dialogo->pedidos.at(0).titulo, QStringLiteral("Exportar para CSV"));
    EXPECT_EQ(QFileInfo(dialogo->pedidos.at(0).sugerido).fileName(),
              QStringLiteral("Lista de Clientes-Vendas.csv"));

    QFile f(caminho(QStringLiteral("lista.CSV")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte, because a reader could accept a missing mark, other line ends or
    // different quoting. The three leading bytes are the UTF-8 byte order mark. Numbers keep the
    // grid's text here, so 1.234,56 stays grouped, and 31/02/2026 passes through as it is.
    const QByteArray esperado =
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral("Data;Cliente;Valor;Código ERP;CNPJ;Obs\r\n"
                       "05/03/2026;ACME Ltda;1.234,56;007;12.345.678/0001-90;\"a;b\"\r\n"
                       "31/02/2026;Gama;-3;42;;texto\r\n")
            .toUtf8();
    EXPECT_EQ(f.readAll(), esperado);

    // Brings back the Beta row, whose quotes and line break need escaping. The moved column stays
    // where it is, so Data still comes first.
    tela->Grade->setRowHidden(1, false);
    dialogo->respostas << caminho(QStringLiteral("todas.csv"));
    acao("acaoExportarCsv")->trigger();
    QFile g(caminho(QStringLiteral("todas.csv")));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray todas = g.readAll();
    // A quote inside a field is doubled and the field is quoted. The line break within it stays a
    // lone \n, while the record ends in \r\n.
    EXPECT_TRUE(todas.contains(QStringLiteral("29/02/2024;\"Beta \"\"B\"\" SA\";12,50;0012;12345678000190;"
                                              "\"linha\numa\"\r\n")
                                   .toUtf8()));
    // The reader gets the same texts back.
    const tarvio::planilha::Planilha lida =
        tarvio::planilha::LerPlanilha(caminho(QStringLiteral("todas.csv")));
    // The titles and three rows: the line break inside quotes must not split the Beta record in
    // two.
    ASSERT_EQ(lida.linhas.size(), 4);
    // Columns follow the file's order, with Data at 0, so Cliente is 1 and Obs is 5.
    EXPECT_EQ(lida.linhas.celula(2, 1), QStringLiteral("Beta \"B\" SA"));
    EXPECT_EQ(lida.linhas.celula(2, 5), QStringLiteral("linha\numa"));
}

// A carrier's name comes from its own document: a spreadsheet opening the export must
// not run it as a formula. The workbook holds strings; the CSV marks such cells as text.
TEST_F(GridExportTest, CellsThatWouldBeFormulasAreWrittenAsText) {
    struct Caso {
        const char* celula;
        const char* csv;   // the field as the CSV holds it
        bool numeroNoXlsx; // the workbook types it as a number
    };
    // An apostrophe goes before a text that starts with =, +, - or @, or with a tab or carriage
    // return, unless the text is a number such as -5,00. A sign further on, as in a+b, needs none.
    // Quoting comes after the mark, so in the first case the apostrophe stands inside the quotes;
    // a carriage return forces quoting and a tab does not.
    const Caso casos[] = {
        {"=HYPERLINK(\"http://x.example/\";\"Transportes\")",
         "\"'=HYPERLINK(\"\"http://x.example/\"\";\"\"Transportes\"\")\"", false},
        {"=1+1", "'=1+1", false},
        {"+1+1", "'+1+1", false},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)", false},
        {"-1+1", "'-1+1", false},
        {"-", "'-", false},
        {"\t=1+1", "'\t=1+1", false},
        {"\r=1+1", "\"'\r=1+1\"", false},
        {"-5,00", "-5,00", true}, // a number the grid shows stays one
        {"-1.234,56", "-1.234,56", true},
        {"-3", "-3", true},
        {"Transportes = Rápido", "Transportes = Rápido", false},
        {"a+b", "a+b", false},
    };
    // The table is built by hand, so each text reaches the writers without passing through a grid.
    // rows counts data rows only, as the title is kept apart.
    tarvio::ui::ExportTable tabela;
    tabela.titles = QStringList{QStringLiteral("Transportadora")};
    tabela.widths = QList<int>{100};
    tabela.rows = int(std::size(casos));
    // Captures casos by reference, so the table is usable only while that array lives; both
    // writers are called within this scope.
    tabela.cell = [&](int r, int) { return QString::fromUtf8(casos[r].celula); };

    const QString csv = caminho(QStringLiteral("formulas.csv"));
    // The writers return the error's text, so an empty string means success.
    ASSERT_EQ(tarvio::ui::writeCsv(tabela, csv), QString());
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray esperado = QByteArray("\xEF\xBB\xBF") + "Transportadora\r\n";
    for (const Caso& c : casos)
        esperado += QByteArray(c.csv) + "\r\n";
    EXPECT_EQ(f.readAll(), esperado);

    const QString xlsx = caminho(QStringLiteral("formulas.xlsx"));
    ASSERT_EQ(tarvio::ui::writeXlsx(tabela, xlsx), QString());
    const tarvio::test::FolhaXml folha = tarvio::test::lerFolhaXml(xlsx);
    ASSERT_TRUE(folha.lida);
    for (int r = 0; r < int(std::size(casos)); ++r) {
        SCOPED_TRACE(casos[r].celula);
        // Sheet rows count from 1 and the title takes row 1, so case 0 is in A2.
        const tarvio::test::CelulaXml celula = folha.celulas.value(QStringLiteral("A%1").arg(r + 2));
        if (casos[r].numeroNoXlsx) {
            EXPECT_EQ(celula.tipo, QString());
            continue;
        }
        // A string cell is not evaluated, so the workbook needs no apostrophe and its value must
        // equal the original text, unlike the CSV field.
        EXPECT_EQ(celula.tipo, QStringLiteral("inlineStr"));
        EXPECT_FALSE(celula.formula);
        if (!QByteArray(casos[r].celula).contains('\r')) { // the sheet writes it as _x000D_
            EXPECT_EQ(celula.valor, QString::fromUtf8(casos[r].celula));
        }
    }
}

TEST_F(GridExportTest, AFileThatCannotBeWrittenIsToldAndACancelledDialogDoesNothing) {
    for (const char* acaoNome : {"acaoExportarExcel", "acaoExportarCsv"}) {
        SCOPED_TRACE(acaoNome);
        tarvio::test::messages().clear();
        // The parent folders do not exist and the export is not expected to make them, so the
        // write fails.
        const QString semPasta = caminho(QStringLiteral("nao/existe/lista"));
        dialogo->respostas << semPasta;
        acao(acaoNome)->trigger();
        ASSERT_EQ(tarvio::test::messages().shown().size(), 1);
        // Only the beginning is compared: the path was given without an extension, and whatever
        // follows it in the message is left open.
        EXPECT_TRUE(tarvio::test::messages().texts().at(0).startsWith(
            QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(semPasta)));
        EXPECT_EQ(tarvio::test::messages().shown().at(0).icon, MsgIcon::Critical);

        tarvio::test::messages().clear();
        // Counted after the failed write and before the cancelled one, so a difference can come
        // only from the cancelled export.
        const qsizetype antes = QDir(rootDir()).entryList(QDir::Files).size();
        acao(acaoNome)->trigger(); // no answer: the dialog was cancelled
        EXPECT_TRUE(tarvio::test::messages().shown().isEmpty());
        EXPECT_EQ(QDir(rootDir()).entryList(QDir::Files).size(), antes);
    }
}

// An export into a folder its group shares (set-group-ID) is the group's to read and
// write again, whatever the umask; elsewhere it is its owner's.
TEST_F(GridExportTest, AnExportInTheGroupsFolderIsTheGroups) {
    // Returns the permission bits with set-user-ID, set-group-ID and sticky, or 0 when stat()
    // fails, so a file that was not made also fails the comparison. The parameter hides the
    // fixture's caminho(): here it is a complete path.
    const auto modo = [](const QString& caminho) {
        struct stat st {};
        return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    // A fixed umask makes the expected modes independent of who runs the tests: 0666 less 022 is
    // 0644. It belongs to the whole process, so it is put back both before the skip and at the
    // end.
    const mode_t umaskAntes = ::umask(022);
    const QString grupo = caminho(QStringLiteral("grupo"));
    QDir().mkpath(grupo);
    ::chmod(QFile::encodeName(grupo).constData(), 02775);
    // chmod() can succeed and still drop the set-group-ID bit when the user is not in the folder's
    // group, so the mode is read back.
    if (modo(grupo) != 02775) {
        ::umask(umaskAntes);
        GTEST_SKIP() << "this user cannot make a set-group-ID folder here";
    }
    QDir().mkpath(caminho(QStringLiteral("minha")));
    for (const char* nomeAcao : {"acaoExportarExcel", "acaoExportarCsv"}) {
        // 0660 cannot come from the umask alone, since 022 takes away the group's write bit; the
        // export has to set it. The plain folder shows the ordinary result.
        for (const auto& [pasta, esperado] :
             {std::pair{grupo, mode_t(0660)}, std::pair{caminho(QStringLiteral("minha")), mode_t(0644)}}) {
            SCOPED_TRACE(std::string(nomeAcao) + " " + pasta.toStdString());
            const QString arquivo =
                pasta + QStringLiteral("/lista") + (QByteArray(nomeAcao).endsWith("Csv") ? ".csv" : ".xlsx");
            for (int vez = 0; vez < 2; ++vez) { // made, then written over
                dialogo->respostas << arquivo;
                acao(nomeAcao)->trigger();
                EXPECT_EQ(modo(arquivo), esperado);
            }
        }
    }
    ::umask(umaskAntes);
}

TEST_F(GridExportTest, TheNextExportIsOfferedInTheFolderOfTheLastOne) {
    QDir().mkpath(caminho(QStringLiteral("exportados")));
    dialogo->respostas << caminho(QStringLiteral("exportados/um.xlsx"));
    acao("acaoExportarExcel")->trigger();
    // No answer is queued, so this dialog is cancelled, but its request is still recorded. It also
    // shows that both exports share the remembered folder: the one before was a workbook.
    acao("acaoExportarCsv")->trigger();
    ASSERT_EQ(dialogo->pedidos.size(), 2);
    EXPECT_EQ(QFileInfo(dialogo->pedidos.at(1).sugerido).absolutePath(),
              QFileInfo(caminho(QStringLiteral("exportados"))).absoluteFilePath());

    // The remembered folder removed since (or a file in its place): a folder that
    // exists, in a home without a documents folder.
    const QByteArray casa = qgetenv("HOME");
    QDir().mkpath(caminho(QStringLiteral("casa")));
    qputenv("HOME", QFile::encodeName(caminho(QStringLiteral("casa"))));
    // The ASSERTs below leave the test early, so the guard puts HOME back on every way out; later
    // tests would otherwise run with this temporary home.
    const auto devolverCasa = qScopeGuard([&casa] { qputenv("HOME", casa); });
    // The first pass leaves nothing at the remembered path and the second puts a plain file there,
    // so checking merely that the path exists would not be enough.
    for (const bool arquivoNoLugar : {false, true}) {
        SCOPED_TRACE(arquivoNoLugar);
        // On the second pass the folder is already gone; removeRecursively() returns true for a
        // folder that does not exist.
        ASSERT_TRUE(QDir(caminho(QStringLiteral("exportados"))).removeRecursively());
        if (arquivoNoLugar) {
            QFile f(caminho(QStringLiteral("exportados")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        dialogo->pedidos.clear();
        // Cancelled again, so no new folder is chosen between the two passes.
        acao("acaoExportarCsv")->trigger();
        ASSERT_EQ(dialogo->pedidos.size(), 1);
        const QFileInfo pasta(QFileInfo(dialogo->pedidos.at(0).sugerido).absolutePath());
        EXPECT_NE(pasta.absoluteFilePath(),
                  QFileInfo(caminho(QStringLiteral("exportados"))).absoluteFilePath());
        EXPECT_TRUE(pasta.isDir()) << pasta.absoluteFilePath().toStdString();
        EXPECT_EQ(pasta.absoluteFilePath(), QFileInfo(caminho(QStringLiteral("casa"))).absoluteFilePath());
        QFile::remove(caminho(QStringLiteral("exportados")));
    }
}

} // namespace

#include "test_grid_export.moc"
