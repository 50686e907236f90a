/*
 * Runs the tarvio-planilha program as a child process on fixture files and checks its exit code,
 * standard output and standard error. Two tests compare with literal texts. The last one reads
 * each workbook with LerPlanilha in the test process, turns that grid into text with esperado and
 * expects the program to print the same bytes, or the same message when the file is refused.
 */
#include "core/LeitorPlanilha.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Saida {
    int codigo = -1;
    QByteArray out, err;
};

// The code stays -1 when the program does not start, crashes or runs past two minutes, so it never
// passes for the 0 or 1 the tests expect.
Saida rodar(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral(TARVIO_TEST_BINARY_DIR "/bin/tarvio-planilha"), {arquivo});
    Saida s;
    if (!p.waitForFinished(120000))
        return s;
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = p.readAllStandardOutput();
    s.err = p.readAllStandardError();
    return s;
}

QString fixture(const char* nome) {
    return tarvio::test::fixturesDir() + "/planilhas/" + nome;
}

// The grid as the tool writes it, from the reader the importer uses.
QByteArray esperado(const tarvio::planilha::Planilha& p) {
    QByteArray r;
    for (const QStringList& linha : p.linhas.listas()) {
        QStringList celulas;
        // Each cell is copied because replace changes it in place. The backslash goes first: done
        // after the tab, it would double the backslash of the "\t" just written.
        for (QString c : linha)
            celulas << c.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
        r += celulas.join('\t').toUtf8() + '\n';
    }
    return r;
}

TEST(TarvioPlanilhaTest, PrintsTheGridWithItsSpecialCharactersWritten) {
    const Saida csv = rodar(fixture("polegada.csv"));
    EXPECT_EQ(csv.codigo, 0);
    EXPECT_EQ(csv.err, QByteArray());
    EXPECT_EQ(QString::fromUtf8(csv.out),
              QString::fromUtf8("Codigo\tDescricao\tValor\n1\tTubo 1/2\" aço\t10\n"
                                "2\tLuva \"3/4\"\t2,5\n3\tFim \"x\"\t3\n"));
    const Saida xlsx = rodar(fixture("textos.xlsx"));
    EXPECT_EQ(xlsx.codigo, 0);
    const QList<QByteArray> linhas = xlsx.out.split('\n');
    // Five printed lines make six pieces, since the last newline leaves an empty one after it.
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[2], "2\tRico em\\npartes\t123456789012346000000");
    EXPECT_EQ(linhas[4], "4\ta\\tb\xC3\xA7\t12345678901234");
}

// A refused file: the importer's message on standard error, nothing on standard output.
TEST(TarvioPlanilhaTest, ARefusedFileTellsTheImportersMessage) {
    struct Caso {
        QString arquivo;
        const char* mensagem;
    };
    const QList<Caso> casos = {
        {fixture("danificada.xlsx"), "Planilha inválida ou protegida por senha!"},
        {fixture("texto-enorme.xlsx"), "Planilha grande demais para importação!"},
        {tarvio::test::fixturesDir() + "/documents/cmyk.jpg",
         "Formato de planilha não suportado! Use arquivos .xlsx, .xls ou .csv"},
        {fixture("nao-existe.xlsx"), "Planilha inválida ou protegida por senha!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        const Saida s = rodar(c.arquivo);
        EXPECT_EQ(s.codigo, 1);
        EXPECT_EQ(s.out, QByteArray());
        EXPECT_EQ(s.err, QByteArray(c.mensagem) + '\n');
    }
}

// Every workbook fixture prints exactly the grid the importer reads.
TEST(TarvioPlanilhaTest, EveryFixturePrintsWhatTheImporterReads) {
    // This sets the locale of the test process only, not the child's, and it stays set for tests
    // that run later in the same process.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDir pasta(tarvio::test::fixturesDir() + "/planilhas");
    int lidas = 0;
    for (const QString& nome : pasta.entryList({"*.xlsx", "*.xls", "*.csv", "*.ods"}, QDir::Files)) {
        SCOPED_TRACE(nome.toStdString());
        const auto p = tarvio::planilha::LerPlanilha(pasta.filePath(nome));
        const Saida s = rodar(pasta.filePath(nome));
        if (p.erro.isEmpty()) {
            EXPECT_EQ(s.codigo, 0);
            EXPECT_EQ(s.out, esperado(p));
            ++lidas;
        } else {
            EXPECT_EQ(s.codigo, 1);
            EXPECT_EQ(QString::fromUtf8(s.err), p.erro + '\n');
        }
    }
    // Without this minimum, a missing or empty folder would pass with nothing compared.
    EXPECT_GE(lidas, 15);
}

} // namespace
