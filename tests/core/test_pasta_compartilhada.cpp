#include "TestSupport.h"

#include "core/ConfiguracaoLocal.h"
#include "core/ErrorLog.h"
#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "core/Services.h"
#include "core/db/Connection.h"
#include "core/db/SharedFolder.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvio;

namespace {

mode_t modo(const QString& arquivo) {
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class PastaCompartilhadaTest : public test::TempProgramTest {
protected:
    void TearDown() override {
        ::umask(m_umask);
        setProgramFolder(programDir());
        test::TempProgramTest::TearDown();
    }
    // A typical desktop umask: it would take the group's write permission away.
    mode_t m_umask = ::umask(022);
};

// What the program makes in its folder: in a set-group-ID folder (an installed one)
// the other users of the group can work on it; elsewhere it stays its owner's.
TEST_F(PastaCompartilhadaTest, TheFilesTheProgramMakesAreTheGroupsInASetGroupIdFolderOnly) {
    struct Caso {
        const char* pasta;
        mode_t modoPasta;
        mode_t configuracao, log, chave, diario;
    };
    const Caso casos[] = {
        {"privada", 0755, 0600, 0644, 0600, 0600},
        {"compartilhada", 02755, 0660, 0660, 0640, 0660},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        const QString pasta = rootDir() + '/' + c.pasta;
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), c.modoPasta), 0);
        if (modo(pasta) != c.modoPasta)
            GTEST_SKIP() << "this user cannot make a set-group-ID folder here";
        EXPECT_EQ(db::isGroupShared(pasta), (c.modoPasta & S_ISGID) != 0);
        setProgramFolder(pasta);

        const QString configuracao = pasta + "/Connect.ado.mdb";
        ASSERT_TRUE(tarvio::configuracao_local::CriarArquivoDoDono(configuracao));
        EXPECT_EQ(modo(configuracao), c.configuracao);

        error_log::write("erro", "Sub", "frm");
        EXPECT_EQ(modo(error_log::path()), c.log);

        ASSERT_FALSE(secrets::protect("segredo").isEmpty());
        EXPECT_EQ(modo(secrets::keyFilePath()), c.chave);

        {
            db::Connection conexao;
            conexao.openSqliteFile(configuracao, false);
            conexao.execute("create table t(a int)");
            conexao.execute("insert into t(a) values(7)");
            for (const char* sufixo : {"-wal", "-shm"})
                EXPECT_EQ(modo(configuracao + sufixo), c.diario) << sufixo;
        }
        // Past the last close the journal files of a shared folder stay, so that a user
        // who may not add files to the folder still opens the database.
        const bool compartilhada = (c.modoPasta & S_ISGID) != 0;
        for (const char* sufixo : {"-wal", "-shm"})
            EXPECT_EQ(QFile::exists(configuracao + sufixo), compartilhada) << sufixo;
        db::Connection denovo;
        denovo.openSqliteFile(configuracao, false);
        const db::Recordset rs = denovo.execute("select a from t");
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(0).toInt(), 7);
    }
}

// A user outside an installed program's group cannot read its configuration; the
// program says why it ends instead of vanishing.
TEST_F(PastaCompartilhadaTest, SomeoneOutsideTheFoldersGroupIsToldWhyTheProgramEnds) {
    // A group the user is not in (the folder's group can be any number for root).
    const gid_t alheio = 54321;
    struct Caso {
        const char* pasta;
        mode_t modoPasta;
        bool doGrupoAlheio;
        bool avisa;
    };
    const Caso casos[] = {
        {"propria", 0755, false, false},
        {"do grupo do usuario", 02755, false, false}, // no configuration: ends silently, as ever
        {"de outro grupo", 02755, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        const QString pasta = rootDir() + '/' + c.pasta;
        ASSERT_TRUE(QDir().mkpath(pasta));
        if (c.doGrupoAlheio && ::chown(QFile::encodeName(pasta).constData(), uid_t(-1), alheio) != 0)
            GTEST_SKIP() << "this user cannot give a folder to another group";
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), c.modoPasta), 0);
        if (modo(pasta) != c.modoPasta)
            GTEST_SKIP() << "this user cannot make a set-group-ID folder here";
        EXPECT_EQ(db::groupTheUserLacks(pasta).isEmpty(), !c.doGrupoAlheio);
        setProgramFolder(pasta);
        test::messages().clear();
        services::clearExitRequest();
        Module1::IniciarSistema();
        EXPECT_TRUE(services::exitRequested());
        if (c.avisa) {
            ASSERT_EQ(test::messages().texts().size(), 1);
            const QString texto = test::messages().texts().first();
            EXPECT_TRUE(texto.startsWith("Seu usuário não pertence ao grupo ")) << texto.toStdString();
            EXPECT_TRUE(texto.contains(db::groupTheUserLacks(pasta)));
            EXPECT_TRUE(texto.contains(db::currentUserName()));
            EXPECT_EQ(test::messages().shown().first().icon, MsgIcon::Critical);
        } else {
            EXPECT_TRUE(test::messages().texts().isEmpty())
                << test::messages().texts().join('|').toStdString();
        }
    }
}

} // namespace
