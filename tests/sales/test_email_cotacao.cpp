// "Enviar por E-mail" on the outcome screen: the document to the client through a real
// SMTP server on 127.0.0.1, the compose window filled and edited, the record of what
// was sent, and the failures with the document left where it was written.
#include "support_detalhes.h"

#include "DemoImagens.h"

#include "core/ConfiguracaoLocal.h"
#include "core/Module1.h"
#include "core/Services.h"
#include "sales/frmEnviarEmail.h"
#include "sales/frmMovOrcamentosDetalhes.h"
#include "support/ServidorSmtp.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using tarvio::MsgIcon;
using tarvio::test::messages;
using tarvio::test::ServidorSmtp;
using tarvio::ui::ScreenRegistry;
using namespace tarvio::test::detalhes;

namespace {

// The tests drive the real screens by key: F4 on the outcome screen writes the PDF and opens the
// compose window, and F4 there starts the send. The fixture prepares one quotation, its client's
// addresses, the folders and a viewer that only takes notes. Sending ends through the event loop,
// so a test waits for a message to be shown before it looks at what the server received, the rows
// of Mov_EmailEnviado, the windows still open and the cursor. A test that sends must start its
// server and call configurar with its port before the compose window is asked for.
const QString kRemetente = QStringLiteral("vendas@distribuidora.example.com");
// Reaches the compose window through Cad_Login, where SetUp gives it to user 1, the same user the
// record of the send must name.
const QString kCopia = QStringLiteral("vendedor1@distribuidora.example.com");

class EmailCotacaoTest : public DetalhesTest {
protected:
    void SetUp() override {
        DetalhesTest::SetUp();
        // The connection is a global of Module1 and may already be open, so the file is created
        // only when it is not. configurar writes through this connection.
        if (!Module1::gobjConexaoLocal->isOpen()) {
            ASSERT_TRUE(tarvio::configuracao_local::CriarArquivo(programDir() + "/Connect.ado.mdb"));
            ASSERT_TRUE(Module1::AbrirConfiguracaoLocal());
        }
        pdf = rootDir() + "/pdf";
        const QString img = rootDir() + "/img";
        QDir().mkpath(pdf);
        QDir().mkpath(img);
        // documento() looks only in this folder, so the PDF has to be written here and not in the
        // folder of a real installation.
        tarvio::test::usarPastaPDF(pdf);
        tarvio::test::usarPastaIMG(img);
        tarvio::demo::GravarArquivosDoDocumento(programDir(), img, tarvio::demo::GerarErp(kHoje));
        orc = orcamentoAberto(2);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // quotation that exists.
        ASSERT_GT(orc, 0);
        // A trade name with accents names the document; the client has two addresses.
        executar("update Cad_Clientes set NomeFantasia=?, Cliente_Email=? where Codigo=(select "
                 "Codigo_Cliente from Cad_Orcamentos where Codigo=?)",
                 {QStringLiteral("Clínica São José"),
                  QStringLiteral("compras@cliente.example.com; lab@cliente.example.com"), orc});
        executar("update Cad_Login set Email=? where Codigo=1", {kCopia});
        // The fixture keeps its own share of the viewer, so a test can read abertos after handing
        // it over.
        visor = std::make_shared<Visor>();
        tarvio::test::instalar(visor);
    }
    // Points the station at the test's own server, with no encryption. The port comes from a
    // running ServidorSmtp, so the server has to exist first. The last test leaves this call out
    // to see the screen refuse.
    void configurar(int porta) {
        tarvio::configuracao_local::Email e;
        e.Servidor = QStringLiteral("127.0.0.1");
        e.Porta = porta;
        e.Seguranca = QStringLiteral("NENHUMA");
        e.Remetente = kRemetente;
        e.NomeRemetente = QStringLiteral("Distribuidora");
        tarvio::configuracao_local::GravarEmail(*Module1::gobjConexaoLocal, e);
    }
    // A key as the user presses it, on a box of the screen.
    static void tecla(QWidget* tela, const char* caixa, int key) {
        // An ASSERT here leaves only this helper: the test that called it goes on, and has to
        // check for itself that the key had its effect.
        QWidget* alvo = tela->findChild<QWidget*>(QString::fromLatin1(caixa));
        ASSERT_NE(alvo, nullptr) << caixa;
        tela->activateWindow();
        // The key goes to a box with the focus, not to the screen, so it also proves that F4 works
        // while the user is in a field.
        alvo->setFocus();
        QTest::keyClick(alvo, Qt::Key(key));
    }
    // Gives null when the compose window did not open, which callers must check before using it.
    // It also sets detalhes, which tests need for the outcome screen behind.
    frmEnviarEmail* comporPorTecla() {
        detalhes = abrir(orc);
        tecla(detalhes, "txtNome", Qt::Key_F4);
        return ScreenRegistry::find<frmEnviarEmail>();
    }
    // "Enviar" by its key; the events run until the answer is said.
    void enviar(frmEnviarEmail* tela) {
        // Messages left from an earlier send would end the wait below at once, and the test would
        // judge the old answer.
        messages().clear();
        tecla(tela, "txtAssunto", Qt::Key_F4);
        // When the 30 seconds run out the failure is noted but the caller goes on with an empty
        // list. That is why some callers read value(0), which gives an empty text, and others
        // assert the size before at(0).
        EXPECT_TRUE(QTest::qWaitFor([] { return !messages().shown().isEmpty(); }, 30000));
        processar();
    }
    static QString caixa(QWidget* tela, const char* nome) {
        auto* c = tela->findChild<QLineEdit*>(QString::fromLatin1(nome));
        // A missing box gives a text no test expects, so it cannot pass for an empty one.
        return c ? c->text() : QStringLiteral("<sem caixa>");
    }
    static void digitar(QWidget* tela, const char* nome, const QString& texto) {
        auto* c = tela->findChild<QLineEdit*>(QString::fromLatin1(nome));
        ASSERT_NE(c, nullptr) << nome;
        // Replaces the whole text of the box, so adding to it means passing the current text too.
        c->setText(texto);
    }
    QString documento() const {
        // Only a single PDF counts: with none, or with two or more, the path is empty.
        const QStringList arquivos = QDir(pdf).entryList({QStringLiteral("*.pdf")});
        return arquivos.size() == 1 ? pdf + "/" + arquivos.first() : QString();
    }
    // Counts the whole table, not just this quotation, so a zero means no send at all was
    // recorded.
    int registros() { return valor("select count(*) from Mov_EmailEnviado").toInt(); }

    struct Visor : tarvio::ViewerService {
        QStringList abertos;
        // Answers that the document was opened without starting any program, and keeps the path
        // for the test to compare.
        bool open(const QString& arquivo, const QString&) override {
            abertos << arquivo;
            return true;
        }
    };
    std::shared_ptr<Visor> visor;
    QString pdf;
    int orc = 0;
    // A plain pointer that nothing resets, so it must not be used after ScreenRegistry::closeAll.
    frmMovOrcamentosDetalhes* detalhes = nullptr;
};

TEST_F(EmailCotacaoTest, TheDocumentGoesToTheClientWithACopyToTheUserAndIsRecorded) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    configurar(servidor.porta());
    // Taken before the compose window opens and compared after the send: e-mailing a quotation
    // must not change its follow-up.
    const QVariantMap antes = agenda(orc);

    frmEnviarEmail* tela = comporPorTecla();
    ASSERT_NE(tela, nullptr) << messages().texts().join('|').toStdString();
    EXPECT_TRUE(detalhes->keyHints().contains("F4 - Enviar por E-mail"))
        << detalhes->keyHints().join('|').toStdString();
    EXPECT_TRUE(tela->keyHints().contains("F4 - Enviar"));

    // The document is where "Gerar PDF" puts it, named after the trade name.
    const QString arquivo = documento();
    ASSERT_FALSE(arquivo.isEmpty()) << readErrorLog().toStdString();
    const QString nome = QFileInfo(arquivo).fileName();
    // For quotation 7 the name would be "Clínica São José_7.pdf": the accents and spaces of the
    // trade name are kept.
    EXPECT_EQ(nome, QStringLiteral("Clínica São José_%1.pdf").arg(orc));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read before the send, to be compared later with the attachment the server received and with
    // the size on record.
    const QByteArray bytes = f.readAll();

    // Written, not opened: the window shows it, a viewer would hide the window.
    EXPECT_TRUE(visor->abertos.isEmpty());
    const QString firma = Module1::gDadosEmpresa.RazaoSocial.trimmed();
    ASSERT_FALSE(firma.isEmpty());
    // The client's record separates the two addresses with a semicolon; the window shows them with
    // a comma, and the same form is used in the message to the user and in the table.
    EXPECT_EQ(caixa(tela, "txtPara"), "compras@cliente.example.com, lab@cliente.example.com");
    EXPECT_EQ(caixa(tela, "txtCopia"), kCopia);
    EXPECT_EQ(caixa(tela, "txtAssunto"), QStringLiteral("Cotação nº %1 - %2").arg(orc).arg(firma));
    auto* mensagem = tela->findChild<QPlainTextEdit*>("txtMensagem");
    ASSERT_NE(mensagem, nullptr);
    EXPECT_EQ(mensagem->toPlainText(),
              QStringLiteral("Prezado(a) Clínica São José,\n\nSegue em anexo a cotação nº %1.\n\n"
                             "Atenciosamente,\n%2")
                  .arg(orc)
                  .arg(firma));
    // The size in brackets depends on the PDF, so only the name before it and the unit after it
    // are checked.
    const QString anexo = caixa(tela, "txtAnexo");
    EXPECT_TRUE(anexo.startsWith(nome + " (")) << anexo.toStdString();
    EXPECT_TRUE(anexo.endsWith(" kB)")) << anexo.toStdString();
    fotografar(tela, "enviar_email");

    // The user edits before sending.
    digitar(tela, "txtAssunto", caixa(tela, "txtAssunto") + " (revisada)");
    mensagem->setPlainText(mensagem->toPlainText() + "\nP.S.: prazo de entrega de 10 dias.");
    enviar(tela);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).icon, MsgIcon::Information) << messages().texts().at(0).toStdString();
    EXPECT_EQ(messages().texts().at(0),
              "E-mail enviado para compras@cliente.example.com, lab@cliente.example.com.");

    ASSERT_EQ(servidor.recebidas(), 1);
    const QJsonObject recebida = servidor.mensagem(1);
    EXPECT_EQ(recebida.value("de").toString(), kRemetente);
    // The server's list holds everyone the message is delivered to, so the copy comes third, after
    // the two addresses of the client. That it is a copy shows only in the Cc header, checked
    // below.
    EXPECT_EQ(recebida.value("para").toArray().toVariantList(),
              (QVariantList{"compras@cliente.example.com", "lab@cliente.example.com", kCopia}));
    const QJsonObject cab = recebida.value("cabecalhos").toObject();
    EXPECT_EQ(cab.value("Subject").toString(),
              QStringLiteral("Cotação nº %1 - %2 (revisada)").arg(orc).arg(firma));
    EXPECT_EQ(cab.value("Cc").toString(), kCopia);
    const QJsonArray partes = recebida.value("partes").toArray();
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(
        partes.at(0).toObject().value("texto").toString().contains("P.S.: prazo de entrega de 10 dias."));
    EXPECT_EQ(partes.at(1).toObject().value("tipo").toString(), "application/pdf");
    EXPECT_EQ(partes.at(1).toObject().value("arquivo").toString(), nome);
    EXPECT_EQ(servidor.anexo(1, 1), bytes);

    // One row of what was sent; the follow-up is as it was.
    const QList<QVariantList> enviados =
        linhas("select CodigoUsuario, Usuario, Cotacao, Para, Copia, Assunto, TamanhoAnexo, Resposta, Data "
               "from Mov_EmailEnviado");
    ASSERT_EQ(enviados.size(), 1);
    const QVariantList& r = enviados.first();
    EXPECT_EQ(r.at(0).toInt(), 1);
    EXPECT_EQ(r.at(1).toString(), valor("select Login from Cad_Login where Codigo=1").toString().trimmed());
    EXPECT_EQ(r.at(2).toInt(), orc);
    EXPECT_EQ(r.at(3).toString(), "compras@cliente.example.com, lab@cliente.example.com");
    EXPECT_EQ(r.at(4).toString(), kCopia);
    EXPECT_EQ(r.at(5).toString(), QStringLiteral("Cotação nº %1 - %2 (revisada)").arg(orc).arg(firma));
    // The size on record is that of the PDF itself, not of its longer encoded form inside the
    // message.
    EXPECT_EQ(r.at(6).toLongLong(), bytes.size());
    // 250 is the SMTP reply for a completed command, so the row keeps the server's own word that
    // it accepted the message.
    EXPECT_TRUE(r.at(7).toString().startsWith("250 ")) << r.at(7).toString().toStdString();
    EXPECT_TRUE(r.at(8).toString().startsWith(kHoje.toString(Qt::ISODate)))
        << r.at(8).toString().toStdString();
    EXPECT_EQ(agenda(orc), antes);

    // The window closed; the quotation is back in front.
    EXPECT_EQ(ScreenRegistry::find<frmEnviarEmail>(), nullptr);
    EXPECT_NE(ScreenRegistry::find<frmMovOrcamentosDetalhes>(), nullptr);
    // Qt gives null here only when every override cursor set has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // "Gerar PDF" still opens the document.
    clicar(detalhes, "btnGerarPDF");
    // The list holds this one path and no other, so nothing was opened earlier and the button uses
    // the same file name as the e-mail.
    EXPECT_EQ(visor->abertos, QStringList{arquivo});
}

TEST_F(EmailCotacaoTest, AWrongAddressOrAServerGoneSendsNothingAndLeavesTheDocument) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    configurar(servidor.porta());
    frmEnviarEmail* tela = comporPorTecla();
    ASSERT_NE(tela, nullptr);
    const QString arquivo = documento();
    ASSERT_FALSE(arquivo.isEmpty());

    struct Caso {
        const char* para;
        const char* copia;
        const char* dito;
    };
    // The first case has a good address before the bad one, so each address in a list must be
    // checked. In the second, the space splits the copy in two and the first piece, "vendedor1",
    // is the one named. In the third, blanks count as an empty field.
    const Caso casos[] = {
        {"compras@cliente.example.com, lab@cliente", "", "O e-mail \"lab@cliente\" não é válido."},
        {"compras@cliente.example.com", "vendedor1 @distribuidora.example.com",
         "O e-mail \"vendedor1\" não é válido."},
        {"  ", "", "Favor preencher o(s) campo(s):"},
    };
    for (const Caso& c : casos) {
        digitar(tela, "txtPara", QString::fromUtf8(c.para));
        digitar(tela, "txtCopia", QString::fromUtf8(c.copia));
        // The same window serves every case, so a refused send must leave it open and ready for
        // the next.
        enviar(tela);
        EXPECT_TRUE(messages().texts().value(0).startsWith(QString::fromUtf8(c.dito)))
            << messages().texts().join('|').toStdString();
    }
    // An address the server refuses is named.
    digitar(tela, "txtPara", "compras@recusado.example.com");
    digitar(tela, "txtCopia", "");
    enviar(tela);
    EXPECT_TRUE(messages().texts().value(0).startsWith(
        "O servidor de e-mail recusou o endereço compras@recusado.example.com."))
        << messages().texts().join('|').toStdString();
    // Covers the cases above as well: neither the window's own checks nor the server's refusal let
    // a message through.
    EXPECT_EQ(servidor.recebidas(), 0);

    // The settings still hold this port, so the next send finds nobody listening there.
    servidor.parar();
    digitar(tela, "txtPara", "compras@cliente.example.com");
    enviar(tela);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).icon, MsgIcon::Critical);
    const QString dito = messages().texts().at(0);
    EXPECT_TRUE(dito.startsWith(
        QStringLiteral("Não foi possível conectar ao servidor de e-mail 127.0.0.1 na porta %1.")
            .arg(servidor.porta())))
        << dito.toStdString();
    EXPECT_TRUE(dito.contains("Verifique o servidor e a porta")) << dito.toStdString();
    // The message shows the path in the system's own style, with backslashes on Windows, while
    // arquivo uses forward slashes.
    EXPECT_TRUE(dito.endsWith("O PDF da cotação continua em " + QDir::toNativeSeparators(arquivo) + "."))
        << dito.toStdString();
    EXPECT_TRUE(QFile::exists(arquivo));
    // Nothing recorded; the window stays for another try, the pointer back.
    EXPECT_EQ(registros(), 0);
    EXPECT_EQ(ScreenRegistry::find<frmEnviarEmail>(), tela);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EmailCotacaoTest, ASendCancelledWhileTheServerIsSilentRecordsNothing) {
    ServidorSmtp servidor({QStringLiteral("--mudo")});
    ASSERT_GT(servidor.porta(), 0);
    configurar(servidor.porta());
    frmEnviarEmail* tela = comporPorTecla();
    ASSERT_NE(tela, nullptr);
    messages().clear();
    // enviar is not used here: it waits for a message, and with a silent server that has to come
    // from the cancelling below.
    tecla(tela, "txtAssunto", Qt::Key_F4);
    QProgressDialog* espera = nullptr;
    // The dialog may not exist yet, or exist and still be hidden, so it is looked up again on each
    // pass until it is visible.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            espera = tela->findChild<QProgressDialog*>("dlgEnviandoEmail");
            return espera && espera->isVisible();
        },
        10000));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Takes the first button found in the dialog; the check of its text makes sure it is the one
    // that cancels.
    auto* cancelar = espera->findChild<QPushButton*>();
    ASSERT_NE(cancelar, nullptr);
    EXPECT_EQ(cancelar->text(), "Cancelar");
    cancelar->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !messages().shown().isEmpty(); }, 20000));
    EXPECT_TRUE(messages().texts().at(0).startsWith("Envio cancelado."))
        << messages().texts().at(0).toStdString();
    EXPECT_EQ(registros(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Every screen closed while the server takes the message (the user leaves): what was
// sent is recorded all the same.
TEST_F(EmailCotacaoTest, AMessageSentIsRecordedEvenWhenItsWindowHasGoneMeanwhile) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    configurar(servidor.porta());
    // A QPointer turns null when its window is destroyed, which lets the test check that the
    // window has really gone; a plain pointer would just dangle.
    QPointer<frmEnviarEmail> tela = comporPorTecla();
    ASSERT_NE(tela, nullptr);
    messages().clear();
    tecla(tela, "txtAssunto", Qt::Key_F4);
    // The answer comes through the event loop, so the windows are gone before it.
    ScreenRegistry::closeAll();
    processar();
    EXPECT_TRUE(tela.isNull());
    // The message comes with both windows closed, so finishing the send and recording it cannot
    // depend on them.
    ASSERT_TRUE(QTest::qWaitFor([] { return !messages().shown().isEmpty(); }, 30000));
    EXPECT_EQ(servidor.recebidas(), 1);
    EXPECT_EQ(registros(), 1) << messages().texts().join('|').toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The server took the message but the record could not be written: the user is told
// it went (not to send it again) and that it is not on record; the error is logged.
TEST_F(EmailCotacaoTest, ASendTheDatabaseCannotRecordIsSaidAsSentAndLogged) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    configurar(servidor.porta());
    frmEnviarEmail* tela = comporPorTecla();
    ASSERT_NE(tela, nullptr);
    // With the table renamed the insert fails while the rest of the database works. The name is
    // put back right after the send, because registros() reads the same table.
    executar("alter table Mov_EmailEnviado rename to Mov_EmailEnviado_fora");
    enviar(tela);
    executar("alter table Mov_EmailEnviado_fora rename to Mov_EmailEnviado");
    EXPECT_EQ(servidor.recebidas(), 1);
    ASSERT_EQ(messages().shown().size(), 1) << messages().texts().join('|').toStdString();
    EXPECT_EQ(messages().shown().at(0).icon, MsgIcon::Warning);
    EXPECT_EQ(messages().texts().at(0), "O e-mail foi enviado, mas o envio não pôde ser registrado.");
    EXPECT_TRUE(readErrorLog().contains("frmEnviarEmail")) << readErrorLog().toStdString();
    EXPECT_EQ(registros(), 0);
    // The window closes as after a full success, so it does not invite the user to send the same
    // message twice.
    EXPECT_EQ(ScreenRegistry::find<frmEnviarEmail>(), nullptr);
}

// configurar is not called. The settings are checked before the PDF is written, so the refusal
// leaves the folder empty, and it comes while the key is handled, with no wait needed.
TEST_F(EmailCotacaoTest, WithNoServerSetTheUserIsToldAndNoDocumentIsMade) {
    detalhes = abrir(orc);
    messages().clear();
    tecla(detalhes, "txtNome", Qt::Key_F4);
    EXPECT_EQ(messages().texts(),
              QStringList{"O envio de e-mail não está configurado nesta estação.\n"
                          "Peça ao administrador que preencha a Configuração de E-mail."});
    EXPECT_EQ(ScreenRegistry::find<frmEnviarEmail>(), nullptr);
    EXPECT_TRUE(documento().isEmpty());
}

} // namespace
