/*
 * Lets the user check and send a quotation's PDF by e-mail, then records the sending. Preparar
 * must come first: it keeps the quotation's data in m_dados and fills the boxes from the templates
 * and the user's record. Enviar checks the boxes, reads the settings and the file again, and
 * starts a background send whose callback records the result, closes the window and tells the
 * user. The callback works on copies, because the window may be gone by then. On closing,
 * afterClose runs the return function the caller left in m_dados.
 */
#include "sales/frmEnviarEmail.h"

#include "core/ConfiguracaoLocal.h"
#include "core/Correio.h"
#include "core/Module1.h"
#include "core/RegistroEmail.h"
#include "core/Relogio.h"
#include "core/Services.h"
#include "core/clsDados.h"
#include "shared/EnvioEmail.h"
#include "shared/clsFuncoes.h"
#include "ui/FormBuilder.h"
#include "ui/LimitedTextBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

using tarvio::MsgIcon;
using tarvio::services::message;

namespace {

// Room for a template of the settings' size with its fields filled.
constexpr int kTamanhoMensagem = 4 * tarvio::configuracao_local::kTamanhoModelo;

// Keeps to Brazilian notation whatever the machine's locale, with one decimal and units of 1024:
// 1572864 bytes give "1,5 MB".
QString tamanhoDoArquivo(qint64 bytes) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Ends the message of a failed send, so the user knows where the file is.
QString ondeFicouOPdf(const QString& arquivo) {
    return QStringLiteral("O PDF da cotação continua em ") + QDir::toNativeSeparators(arquivo) +
           QLatin1Char('.');
}

} // namespace

frmEnviarEmail::frmEnviarEmail(QWidget* parent) : tarvio::ui::Screen(parent) {
    setObjectName(QStringLiteral("frmEnviarEmail"));
    setWindowTitle(QStringLiteral("Enviar por E-mail"));

    auto* corpo = new QWidget(body());
    workArea()->addWidget(corpo, 1);
    tarvio::ui::FormBuilder f(corpo);
    txtPara = f.text(QStringLiteral("txtPara"), QStringLiteral("Para:"), true, 1000, 3);
    f.newRow();
    txtCopia = f.text(QStringLiteral("txtCopia"), QStringLiteral("Cc:"), false, 1000, 3);
    f.newRow();
    txtAssunto = f.text(QStringLiteral("txtAssunto"), QStringLiteral("Assunto:"), true, 255, 3);
    f.newRow();
    txtMensagem = new tarvio::ui::LimitedTextBox(QStringLiteral("txtMensagem"), kTamanhoMensagem, corpo);
    // Tab moves to the next field instead of putting a tab character in the message.
    txtMensagem->setTabChangesFocus(true);
    f.add(QStringLiteral("Mensagem:"), txtMensagem, false, 3);
    // Gives the spare height to the message. It must come before newRow(), while currentRow() is
    // still the message's row.
    f.layout()->setRowStretch(f.currentRow(), 1);
    f.newRow();
    txtAnexo = f.shown(QStringLiteral("txtAnexo"), QStringLiteral("Anexo:"), 3);

    operation(QStringLiteral("btnEnviar"), QStringLiteral("email"), QStringLiteral("Enviar"), Qt::Key_F4,
              QStringLiteral("Enviar"), [this] { Enviar(); });
    closeOperation();
    setFirstFocus(txtPara);
}

// Fills every box anew, so what was left from an earlier quotation does not stay. dados is copied
// because Enviar and afterClose need it long after this call.
void frmEnviarEmail::Preparar(const EmailDaCotacao& dados) {
    m_dados = dados;
    tarvio::configuracao_local::Email modelos;
    try {
        modelos = tarvio::configuracao_local::LerEmail(*Module1::gobjConexaoLocal);
    } catch (const std::exception&) {
        // The defaults' templates, then: the send itself reads the settings again.
    }
    // The user's own address gets a copy, when the users register holds one.
    m_login.clear();
    QString copia;
    // With no matching user, the login and the copy address both stay empty. A user code that is
    // not a number is looked up as 0.
    if (const tarvio::Registros r =
            Dados().Consultar({.campos = QStringLiteral("Login, Email"),
                               .tabela = QStringLiteral("Cad_Login"),
                               .condicao = QStringLiteral("Codigo=?"),
                               .valores = {Module1::gstrCodigoUsuario.trimmed().toInt()}});
        r.recordCount() > 0) {
        m_login = r.field(QStringLiteral("Login")).toString().trimmed();
        copia = r.field(QStringLiteral("Email")).toString().trimmed();
    }
    // The keys are the field names a template can use; renaming one here would leave existing
    // templates unfilled.
    const QHash<QString, QString> valores{
        {QStringLiteral("numero"), QString::number(dados.cotacao)},
        {QStringLiteral("cliente"), dados.cliente.trimmed()},
        {QStringLiteral("empresa"), Module1::gDadosEmpresa.RazaoSocial.trimmed()},
    };
    // The client's record may hold several addresses; they are split and joined again with ", " so
    // the box shows them in one form.
    txtPara->setText(tarvio::correio::separarEnderecos(dados.emailCliente).join(QStringLiteral(", ")));
    txtCopia->setText(copia);
    // simplified() turns line breaks and runs of spaces into single spaces, because a subject has
    // to be one line. The body keeps its breaks.
    txtAssunto->setText(tarvio::correio::preencherModelo(modelos.ModeloAssunto, valores).simplified());
    txtMensagem->setPlainText(tarvio::correio::preencherModelo(modelos.ModeloCorpo, valores));
    const QFileInfo arquivo(dados.arquivo);
    // Only a display of the size at this moment; Enviar opens the file itself, and a missing file
    // would show here with size 0.
    txtAnexo->setText(arquivo.fileName() + QStringLiteral(" (") + tamanhoDoArquivo(arquivo.size()) +
                      QLatin1Char(')'));
    // With no address of the client's, the first thing to do is type one.
    (txtPara->text().isEmpty() ? txtPara : static_cast<QWidget*>(txtMensagem))->setFocus();
}

// Stops at the first invalid address, names it and puts the focus back in its box. An empty list
// passes, which suits the optional copy; Enviar tests the recipients for emptiness itself.
bool frmEnviarEmail::enderecos(QLineEdit* caixa, QStringList& saida) {
    saida = tarvio::correio::separarEnderecos(caixa->text());
    for (const QString& e : saida) {
        if (!tarvio::correio::enderecoValido(e)) {
            message(QStringLiteral("O e-mail \"%1\" não é válido.").arg(e), MsgIcon::Warning);
            caixa->setFocus();
            return false;
        }
    }
    return true;
}

void frmEnviarEmail::Enviar() {
    if (!Funcoes().ValidaCampos(this))
        return;
    tarvio::correio::Mensagem m;
    if (!enderecos(txtPara, m.para) || !enderecos(txtCopia, m.copia))
        return;
    if (m.para.isEmpty()) {
        message(QStringLiteral("Informe o e-mail do destinatário."), MsgIcon::Warning);
        txtPara->setFocus();
        return;
    }
    tarvio::configuracao_local::Email configuracao;
    try {
        // Read at each send, so settings changed while the window was open take effect. Unlike in
        // Preparar, a failure ends the attempt, since the sender and the server come from here.
        configuracao = tarvio::configuracao_local::LerEmail(*Module1::gobjConexaoLocal);
    } catch (const std::exception&) {
        message(QStringLiteral("Não foi possível ler as configurações de e-mail."), MsgIcon::Critical);
        return;
    }
    QFile arquivo(m_dados.arquivo);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        message(QStringLiteral("Não foi possível ler o arquivo ") +
                    QDir::toNativeSeparators(m_dados.arquivo) + QStringLiteral(".\nGere o PDF de novo."),
                MsgIcon::Critical);
        return;
    }
    tarvio::shared::remetenteDe(configuracao, m);
    m.assunto = txtAssunto->text().trimmed();
    m.corpo = txtMensagem->toPlainText();
    m.nomeAnexo = QFileInfo(m_dados.arquivo).fileName();
    // The whole PDF is held in memory, so the send does not depend on the file staying there.
    m.anexo = arquivo.readAll();

    // Filled now from the message actually sent, since the boxes could be edited or gone when the
    // answer comes. The date and the server's reply are added only after success.
    tarvio::registro_email::Envio registro;
    registro.codigoUsuario = Module1::gstrCodigoUsuario.trimmed().toInt();
    registro.usuario = m_login;
    registro.cotacao = m_dados.cotacao;
    registro.para = m.para;
    registro.copia = m.copia;
    registro.assunto = m.assunto;
    registro.tamanhoAnexo = m.anexo.size();

    // Becomes null when the window is destroyed. The callback uses it instead of this, and tests
    // it before closing.
    const QPointer<frmEnviarEmail> tela(this);
    const QString pdf = m_dados.arquivo;
    const bool iniciado = tarvio::shared::enviarEmSegundoPlano(
        this, tarvio::shared::servidorDe(configuracao), m,
        [tela, registro, pdf](const tarvio::correio::Resultado& r) mutable {
            // The window stays open with its text, so the user can correct and try again. A
            // cancelled send is told as information, not as an error.
            if (!r.ok) {
                message(r.mensagem + QStringLiteral("\n\n") + ondeFicouOPdf(pdf),
                        r.falha == tarvio::correio::Falha::Cancelado ? MsgIcon::Information
                                                                     : MsgIcon::Critical);
                return;
            }
            // What the server took is recorded even when the window has gone.
            registro.data = tarvio::agora();
            registro.resposta = r.respostaServidor;
            // Keeps "sent" apart from "recorded": if a failed record looked like a failed send,
            // the user would send the same e-mail twice.
            bool registrado = true;
            try {
                tarvio::registro_email::Registrar(*Module1::gobjConexao, registro);
            } catch (const std::exception& ex) {
                registrado = false;
                Funcoes().trataerro(QString::fromUtf8(ex.what()), QStringLiteral("Enviar"),
                                    QStringLiteral("frmEnviarEmail"));
            }
            // Closed before the answer is said: the key that dismisses it finds the
            // quotation in front, not a window on its way out.
            if (tela)
                tela->closeScreen();
            if (registrado)
                message(QStringLiteral("E-mail enviado para ") + registro.para.join(QStringLiteral(", ")) +
                            QLatin1Char('.'),
                        MsgIcon::Information);
            else
                message(QStringLiteral("O e-mail foi enviado, mas o envio não pôde ser registrado."),
                        MsgIcon::Warning);
        });
    // The send was not started, so the callback has nothing to report and the window stays as it
    // was.
    if (!iniciado)
        message(QStringLiteral("Aguarde o fim do envio em andamento."), MsgIcon::Warning);
}

// The function is moved out and the member emptied before the call, so it runs only once even if
// it leads back here. The local copy also keeps it alive if the call replaces m_dados.
void frmEnviarEmail::afterClose() {
    if (m_dados.volta) {
        const std::function<void()> volta = std::move(m_dados.volta);
        m_dados.volta = {};
        volta();
    }
}
