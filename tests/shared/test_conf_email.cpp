// The mail settings screen: what it saves, and "Testar" against a real server on
// 127.0.0.1, sent in the background.
#include "core/ConfiguracaoLocal.h"
#include "core/Module1.h"
#include "shared/frmConfEmail.h"
#include "support/ServidorSmtp.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTest>

using tarvio::MsgIcon;
using tarvio::test::controle;
using tarvio::test::messages;
using tarvio::test::ServidorSmtp;

namespace {

// Creates and opens a local configuration before a test runs, so the screen under test and the
// checks that call LerEmail work on the same Module1::gobjConexaoLocal.
class ConfEmailTest : public tarvio::test::TempProgramTest {
protected:
    void SetUp() override {
        TempProgramTest::SetUp();
        // A failed ASSERT here makes the framework skip the test body, so no screen is built
        // without its configuration; TearDown still runs and finds tela null.
        ASSERT_TRUE(tarvio::configuracao_local::CriarArquivo(programDir() + "/Connect.ado.mdb"));
        ASSERT_TRUE(Module1::AbrirConfiguracaoLocal());
    }
    void TearDown() override {
        // The screen goes before the base class tears down, while the configuration it works on is
        // still there. Deleting a null pointer does nothing, so a test may have deleted the screen
        // already.
        delete tela;
        TempProgramTest::TearDown();
    }
    frmConfEmail* abrir() {
        // The pointer is overwritten without deleting the old screen: a test that opens twice
        // deletes the first one itself.
        tela = new frmConfEmail;
        tela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela.data()));
        return tela;
    }
    void preencher(int porta) {
        txt("txtServidor")->setText("127.0.0.1");
        txt("txtPorta")->setText(QString::number(porta));
        controle<QComboBox>(tela, "cboSeguranca")->setCurrentIndex(2); // no TLS: the test server has none
        txt("txtRemetente")->setText("vendas@distribuidora.example.com");
        txt("txtNomeRemetente")->setText("Distribuidora São João");
    }
    // "Testar" by its key; the screen keeps running its events until the answer.
    void testar() {
        // The wait below ends as soon as some message is recorded, so one left from an earlier
        // step would end it before the answer came.
        messages().clear();
        tela->activateWindow();
        txt("txtEnderecoTeste")->setFocus();
        QTest::keyClick(txt("txtEnderecoTeste"), Qt::Key_F8);
        EXPECT_TRUE(QTest::qWaitFor([] { return !messages().shown().isEmpty(); }, 30000));
        // Lets events queued behind the message run, so the checks on the pointer and the waiting
        // window see the state after the answer.
        QApplication::processEvents();
    }
    QLineEdit* txt(const char* nome) { return controle<QLineEdit>(tela, nome); }
    // Turns null by itself when the screen is destroyed, which keeps TearDown from deleting it
    // twice.
    QPointer<frmConfEmail> tela;
};

TEST_F(ConfEmailTest, SavedSettingsComeBackWhenTheScreenOpensAgain) {
    abrir();
    preencher(2525);
    txt("txtUsuario")->setText("vendas");
    txt("txtSenha")->setText("segredo");
    txt("txtModeloAssunto")->setText("Proposta {numero}");
    controle<QPlainTextEdit>(tela, "txtModeloCorpo")->setPlainText("Olá {cliente}");
    messages().clear();
    QTest::keyClick(txt("txtServidor"), Qt::Key_F7);
    EXPECT_EQ(messages().texts(), QStringList{"Configurações de e-mail gravadas."});
    // A new screen has to read the values back from the configuration; the old one would only show
    // what was typed into it.
    delete tela;
    abrir();
    EXPECT_EQ(txt("txtServidor")->text(), "127.0.0.1");
    EXPECT_EQ(txt("txtPorta")->text(), "2525");
    EXPECT_EQ(controle<QComboBox>(tela, "cboSeguranca")->currentIndex(), 2);
    EXPECT_EQ(txt("txtSenha")->text(), "segredo");
    EXPECT_EQ(txt("txtSenha")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(controle<QPlainTextEdit>(tela, "txtModeloCorpo")->toPlainText(), "Olá {cliente}");
    // Index 2 of the combo is stored as a word, not as a number.
    EXPECT_EQ(tarvio::configuracao_local::LerEmail(*Module1::gobjConexaoLocal).Seguranca, "NENHUMA");

    // A port that is no number is refused and nothing changes.
    txt("txtPorta")->setText("25x");
    messages().clear();
    QTest::keyClick(txt("txtServidor"), Qt::Key_F7);
    EXPECT_EQ(messages().texts(), QStringList{"Porta inválida."});
    EXPECT_EQ(tarvio::configuracao_local::LerEmail(*Module1::gobjConexaoLocal).Porta, 2525);
}

TEST_F(ConfEmailTest, TestarSendsToTheAddressTypedAndAStoppedServerIsSaidInWords) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    abrir();
    preencher(servidor.porta());
    txt("txtEnderecoTeste")->setText("admin@distribuidora.example.com");
    testar();
    // Fatal, because at(0) below may not be called on an empty list.
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).icon, MsgIcon::Information)
        << messages().texts().join("|").toStdString();
    EXPECT_TRUE(messages().texts().at(0).startsWith("E-mail de teste enviado."));
    ASSERT_EQ(servidor.recebidas(), 1);
    const QJsonObject recebida = servidor.mensagem(1);
    EXPECT_EQ(recebida.value("para").toVariant().toStringList(),
              QStringList{"admin@distribuidora.example.com"});
    EXPECT_EQ(recebida.value("cabecalhos").toObject().value("From").toString(),
              "Distribuidora São João <vendas@distribuidora.example.com>");
    // The busy pointer and the waiting window are gone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(tela->findChildren<QProgressDialog*>().isEmpty());

    // The same screen tries the same port again, now with nobody answering; the expected text is
    // built from that port.
    servidor.parar();
    testar();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).icon, MsgIcon::Critical);
    EXPECT_TRUE(messages().texts().at(0).startsWith(
        QStringLiteral("Não foi possível conectar ao servidor de e-mail 127.0.0.1 na porta %1.")
            .arg(servidor.porta())))
        << messages().texts().at(0).toStdString();

    // No valid address to test: nothing is tried.
    txt("txtEnderecoTeste")->setText("admin@");
    // A refused address also brings a message, and that is what ends the wait in testar().
    testar();
    EXPECT_EQ(messages().texts(), QStringList{"Informe um e-mail válido em \"Enviar teste para\"."});
}

} // namespace
