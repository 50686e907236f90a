// The sample quotation tool works on a machine where nothing is installed.
#include "support_pdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace pdftest;

namespace {
class PdfDemo : public tarvio::test::TempProgramTest {};
} // namespace

TEST_F(PdfDemo, WritesASampleQuotationOfTwelveItemsOverSeveralPages) {
    const QString tool = binaryDir() + QStringLiteral("/bin/tarvio-pdf-demo");
    ASSERT_TRUE(QFile::exists(tool)) << tool.toStdString();
    const QString program = rootDir() + QStringLiteral("/instalacao");
    const QString out = rootDir() + QStringLiteral("/saida/cotacao.pdf");
    const ToolRun r = run(tool, {program, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Lumedoc")) << "no writer message: " << r.err.toStdString();
    ASSERT_TRUE(qpdfCheck(out));

    const int pages = pageCount(out);
    ASSERT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p)
        EXPECT_EQ(pdfText(out, p, p).count(QStringLiteral("Página %1").arg(p)), 1) << "page " << p;
    const QString text = pdfText(out);
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("%1 / ").arg(i, 2, 10, QLatin1Char('0')))) << "item " << i;
    EXPECT_FALSE(text.contains(QStringLiteral("13 / ")));
    EXPECT_TRUE(text.contains(QStringLiteral("DETALHES DO ITEM")));
    EXPECT_TRUE(text.contains(QStringLiteral("* Foto meramente ilustrativa")));
    EXPECT_TRUE(text.contains(QStringLiteral("COTE CONOSCO TAMBÉM:")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Valor Total:R\\$ \\d+,\\d\\d"))));

    // What it needed, it wrote into the program folder; nothing went wrong.
    EXPECT_EQ(QDir(program).entryList({QStringLiteral("*.afm")}, QDir::Files).size(), 14);
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("/logo.jpg")));
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("/fornecedores/15.jpg")));
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("/ErroSistema.txt")))
        << tarvio::test::readText(program + QStringLiteral("/ErroSistema.txt")).toStdString();
}
