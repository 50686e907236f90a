// The mail settings of the workstation and the record of messages sent.
#include "core/BaseSchema.h"
#include "core/ConfiguracaoLocal.h"
#include "core/Module1.h"
#include "core/RegistroEmail.h"
#include "core/Secrets.h"
#include "core/db/Connection.h"
#include "support/TestSupport.h"

#include <QFile>

namespace {

// Gives each test below a settings database of its own, opened in SetUp and closed in TearDown.
// The tests write and read it through GravarEmail and LerEmail, both handed the same open
// connection, and look at the raw row with plain SQL where the stored form matters.
class ConfiguracaoEmailTest : public tarvio::test::TempProgramTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the database path is built from programDir().
        TempProgramTest::SetUp();
        local.openSqliteFile(programDir() + "/Connect.ado.mdb", true);
    }
    void TearDown() override {
        // Closing comes before the base teardown, the reverse of SetUp, so the base class does not
        // run its teardown while the database is still open.
        local.close();
        TempProgramTest::TearDown();
    }
    // Reads the password column straight from the table, past LerEmail, so a test sees the value
    // as stored. With no row it gives a null string, which would fail the isProtected check rather
    // than crash.
    QString senhaGravada() {
        auto rs = local.execute("select Senha from tbl_Email");
        return rs.eof() ? QString() : rs.field(0).toString();
    }
    tarvio::db::Connection local;
};

TEST_F(ConfiguracaoEmailTest, NothingSavedGivesTheDefaultsAndASaveReadsBackWithThePasswordProtected) {
    // Read before any save: the defaults must come from LerEmail itself, with a port, a security
    // mode and a subject template ready for use.
    const tarvio::configuracao_local::Email padrao = tarvio::configuracao_local::LerEmail(local);
    EXPECT_EQ(padrao.Porta, 587);
    EXPECT_EQ(padrao.Seguranca, "STARTTLS");
    EXPECT_TRUE(padrao.ModeloAssunto.contains("{numero}"));

    tarvio::configuracao_local::Email e;
    e.Servidor = "smtp.distribuidora.example.com";
    e.Porta = 465;
    e.Seguranca = "TLS";
    e.Usuario = "vendas";
    // The accents and the space make the round trip check the text encoding as well as the
    // protection.
    e.Senha = "s3nh@ çom acento";
    e.Remetente = "vendas@distribuidora.example.com";
    e.NomeRemetente = "Distribuidora São João";
    e.ModeloAssunto = "Proposta {numero}";
    e.ModeloCorpo = "Olá {cliente},\n\nlinha 2";
    tarvio::configuracao_local::GravarEmail(local, e);
    tarvio::configuracao_local::GravarEmail(local, e); // saved again: still one row
    EXPECT_EQ(local.execute("select count(*) from tbl_Email").field(0).toInt(), 1);
    EXPECT_TRUE(tarvio::secrets::isProtected(senhaGravada())) << senhaGravada().toStdString();
    // "s3nh@" is the plain ASCII start of the password, so finding it in the column would mean the
    // text was stored readable.
    EXPECT_FALSE(senhaGravada().contains("s3nh@"));

    bool ok = false;
    const tarvio::configuracao_local::Email lido = tarvio::configuracao_local::LerEmail(local, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lido.Servidor, e.Servidor);
    EXPECT_EQ(lido.Porta, 465);
    EXPECT_EQ(lido.Seguranca, "TLS");
    EXPECT_EQ(lido.Usuario, e.Usuario);
    EXPECT_EQ(lido.Senha, e.Senha);
    EXPECT_EQ(lido.Remetente, e.Remetente);
    EXPECT_EQ(lido.NomeRemetente, e.NomeRemetente);
    EXPECT_EQ(lido.ModeloAssunto, e.ModeloAssunto);
    EXPECT_EQ(lido.ModeloCorpo, e.ModeloCorpo);

    // Another installation's key cannot read it: the password comes back empty, said so.
    QFile::remove(tarvio::secrets::keyFilePath());
    // The row has not changed, only the key file is gone. ok is still true from the read above, so
    // the call itself must set it to false, and the other fields must still come back.
    const tarvio::configuracao_local::Email semChave = tarvio::configuracao_local::LerEmail(local, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(semChave.Senha.isEmpty());
    EXPECT_EQ(semChave.Servidor, e.Servidor);
}

// Every case starts from the same saved row, spoils one field and expects GravarEmail to throw
// DbError without having touched that row.
TEST_F(ConfiguracaoEmailTest, AValueThatDoesNotFitOrIsUnknownLeavesTheSavedSettingsAsTheyWere) {
    tarvio::configuracao_local::Email e;
    e.Servidor = "smtp.example.com";
    tarvio::configuracao_local::GravarEmail(local, e);
    struct Caso {
        const char* nome;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*mudar)(tarvio::configuracao_local::Email&);
    };
    const Caso casos[] = {
        {"server", [](tarvio::configuracao_local::Email& x) { x.Servidor = QString(256, 'a'); }},
        {"template", [](tarvio::configuracao_local::Email& x) { x.ModeloCorpo = QString(2001, 'a'); }},
        {"security", [](tarvio::configuracao_local::Email& x) { x.Seguranca = "SSL"; }},
        {"port", [](tarvio::configuracao_local::Email& x) { x.Porta = 70000; }},
        {"password",
         [](tarvio::configuracao_local::Email& x) {
             x.Senha = QString(200, 'a');
         }}, // too long once protected
    };
    for (const Caso& c : casos) {
        tarvio::configuracao_local::Email outro = e;
        // A different server makes a partial write visible: if the save stored this field before
        // rejecting another, the read below would return the new name. The "server" case replaces
        // it with 256 letters, which also differs from the saved value.
        outro.Servidor = "outro.example.com";
        c.mudar(outro);
        EXPECT_THROW(tarvio::configuracao_local::GravarEmail(local, outro), tarvio::db::DbError) << c.nome;
        EXPECT_EQ(tarvio::configuracao_local::LerEmail(local).Servidor, "smtp.example.com") << c.nome;
    }
}

TEST_F(ConfiguracaoEmailTest, EachSendIsRecordedWithTextsCutAtAWholeCharacter) {
    Module1::gobjConexao->openSqliteFile(rootDir() + "/mdb/dados.mdb", true);
    // The tables must exist before Registrar writes to Mov_EmailEnviado.
    tarvio::schema::Criar(*Module1::gobjConexao);
    tarvio::registro_email::Envio envio;
    envio.data = QDateTime(QDate(2027, 1, 4), QTime(10, 30));
    envio.codigoUsuario = 3;
    envio.usuario = "ANA";
    envio.cotacao = 1234;
    envio.para = {"a@cliente.example.com", "b@cliente.example.com"};
    envio.copia = {"ana@distribuidora.example.com"};
    // The emoji takes two UTF-16 units, so the subject is 254 + 2 = 256 units long. A cut at 255
    // would keep half of the pair; the record must drop the whole emoji and hold the 254 letters.
    envio.assunto = QString(254, 'x') + QString::fromUtf8("😀");
    envio.tamanhoAnexo = 70011;
    envio.resposta = "250 2.0.0 Ok: queued";
    tarvio::registro_email::Registrar(*Module1::gobjConexao, envio);
    auto rs = Module1::gobjConexao->execute("select * from Mov_EmailEnviado");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("Cotacao").toInt(), 1234);
    EXPECT_EQ(rs.field("CodigoUsuario").toInt(), 3);
    // The address list is stored in one column, joined with a comma and a space.
    EXPECT_EQ(rs.field("Para").toString(), "a@cliente.example.com, b@cliente.example.com");
    EXPECT_EQ(rs.field("Copia").toString(), "ana@distribuidora.example.com");
    EXPECT_EQ(rs.field("Assunto").toString(), QString(254, 'x'));
    EXPECT_EQ(rs.field("TamanhoAnexo").toLongLong(), 70011);
    EXPECT_EQ(rs.field("Resposta").toString(), "250 2.0.0 Ok: queued");
    EXPECT_EQ(rs.field("Data").toDateTime(), envio.data);
}

} // namespace
