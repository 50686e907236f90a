// Start-up of the SQL Server kind through a real ODBC driver (SQLite's, under a SQL
// Server driver's name): every setting of the local configuration is read.
#include "support_odbc.h"

#include "core/ConfiguracaoLocal.h"
#include "core/Module1.h"
#include "core/clsDados.h"
#include "core/db/Connection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the program's start-up with its steps replaced by counters, so a test can tell which screen
// would have been shown without opening one.
class InicioSqlServerTest : public tarvio::test::TempProgramTest {
protected:
    void SetUp() override {
        TempProgramTest::SetUp();
        // Set after the base SetUp and before IniciarSistema, which runs these steps.
        Module1::etapas.ajustesDatabase = [] {};
        Module1::etapas.mostrarInicial = [this] { ++splashes; };
        Module1::etapas.mostrarConexao = [this] { ++configuracoes; };
    }
    int splashes = 0;
    int configuracoes = 0;
};

TEST_F(InicioSqlServerTest, EverySettingOfTheConfigurationIsRead) {
    // The alias makes a connection string for that SQL Server driver load SQLite's library. It
    // counts only if this is the first registration in the process.
    if (!tarvio::test::odbc::registerDriver({}, {QStringLiteral("ODBC Driver 18 for SQL Server")}))
        GTEST_SKIP() << "The SQLite ODBC driver (libsqlite3odbc.so) is not installed.";
    const QString banco = rootDir() + "/servidor.db";
    {
        // The target database needs a table that start-up does not make, so that the last query
        // can tell this file from another.
        tarvio::db::Connection c;
        c.openSqliteFile(banco, true);
        c.execute("create table Cad_Teste(Codigo int)");
    }
    const QString config = programDir() + "/Connect.ado.mdb";
    ASSERT_TRUE(tarvio::configuracao_local::CriarArquivo(config));
    {
        tarvio::db::Connection c;
        c.openSqliteFile(config, false);
        // A semicolon separates the entries of an ODBC string, so this password would end at s3nh@
        // if it were pasted in unquoted. The comma in the server value must survive as well.
        tarvio::configuracao_local::GravarConexao(c,
                                                  {"1", "vendas", "s3nh@;x", "srv,1433", banco, "C:\\dados"});
        tarvio::configuracao_local::GravarCaminho(c, "tbl_CaminhoPDF", "CaminhoPDF", "/srv/pdf");
        tarvio::configuracao_local::GravarCaminho(c, "tbl_CaminhoIMG", "CaminhoIMG", "/srv/img");
    }
    Module1::IniciarSistema();
    // No message, no configuration screen and one splash together mean that the stored settings
    // were enough to connect.
    EXPECT_TRUE(tarvio::test::messages().shown().isEmpty())
        << tarvio::test::messages().texts().join('|').toStdString();
    EXPECT_EQ(configuracoes, 0);
    EXPECT_EQ(splashes, 1);
    ASSERT_TRUE(Module1::gobjConexao->isOpen());
    EXPECT_EQ(Dados().BDLogin().toString(), "vendas");
    EXPECT_EQ(Dados().BDPassword().toString(), "s3nh@;x");
    EXPECT_EQ(Dados().BDServer().toString(), "srv,1433");
    EXPECT_EQ(Dados().BDDatabase().toString(), banco);
    EXPECT_EQ(Dados().BDCaminho().toString(), "C:\\dados");
    EXPECT_EQ(Module1::gstrCaminhoPDF, "/srv/pdf");
    EXPECT_EQ(Module1::gstrCaminhoIMG, "/srv/img");
    // The database named in the configuration is the one opened.
    EXPECT_EQ(Module1::gobjConexao->execute("select count(*) from Cad_Teste").field(0).toInt(), 0);
}

} // namespace
