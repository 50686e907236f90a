// The sender against a real SMTP server on 127.0.0.1 (servidor_smtp.py beside this
// file): what the server received is read back as Python's mail reader parses it.
#include "core/Correio.h"
#include "support/ServidorSmtp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace C = tarvio::correio;
using tarvio::test::ServidorSmtp;

namespace {

// A PDF-like attachment holding every byte value, its length not a multiple of 3.
QByteArray documento() {
    // The body repeats the bytes 0 to 255 in order until the size reaches 70001, so zero bytes,
    // bare line breaks and bytes above 127 all pass through the encoding. The content is the same
    // on every call, which lets a test compare what arrived with a freshly built copy.
    QByteArray d("%PDF-1.4\n");
    for (int i = 0; d.size() < 70001; ++i)
        d += char(i % 256);
    return d + "\n%%EOF\n";
}

// Builds the message most sending tests start from; a test that needs a fault changes its own
// copy. Two To addresses and one Cc give three recipients on the envelope.
C::Mensagem mensagemDeCotacao() {
    C::Mensagem m;
    m.remetente = QStringLiteral("vendas@distribuidora.example.com");
    m.nomeRemetente = QStringLiteral("Distribuidora São João");
    m.para = {QStringLiteral("compras@cliente.example.com"), QStringLiteral("lab@cliente.example.com")};
    m.copia = {QStringLiteral("vendedor@distribuidora.example.com")};
    // Accents, a dash outside Latin-1 and a length beyond one encoded word force the subject to be
    // split over several words.
    m.assunto = QStringLiteral("Cotação nº 1234 — Laboratório Análises Clínicas Ação & Saúde Ltda. "
                               "(proposta válida por 30 dias)");
    // The body holds lines that mail transport tends to damage: one starting with a dot, which
    // SMTP requires to be doubled on the way, one starting with "From ", and one longer than 76
    // characters. It has no final line break, which matters when the received text is compared.
    m.corpo = QStringLiteral("Prezado cliente,\n\nSegue em anexo a cotação nº 1234.\n"
                             ".linha que começa com ponto\nFrom linha que começa com From\n"
                             "Uma linha longa, longa, longa, com acentuação: áéíóú ãõ ç, para passar "
                             "de setenta e seis caracteres na codificação.\n\nAtenciosamente,\nJoão");
    m.nomeAnexo = QStringLiteral("Cotacao_1234.pdf");
    m.anexo = documento();
    return m;
}

// Settings for the test server on this machine, with no login and no CA file; tests that need
// those set them on the returned copy. The limit of 20 seconds keeps a stuck exchange from hanging
// the run.
C::Servidor local(int porta, C::Seguranca seguranca = C::Seguranca::Nenhuma) {
    C::Servidor s;
    s.endereco = QStringLiteral("127.0.0.1");
    s.porta = porta;
    s.seguranca = seguranca;
    s.tempoLimiteSegundos = 20;
    return s;
}

// A self-signed certificate for 127.0.0.1 and localhost, made by the openssl tool.
struct Certificado {
    // The folder and both files go when this object is destroyed, so a test declares it before the
    // server that uses them: locals are destroyed in reverse order and the server goes first.
    QTemporaryDir pasta;
    QString certificado() const { return pasta.filePath(QStringLiteral("cert.pem")); }
    QString chave() const { return pasta.filePath(QStringLiteral("chave.pem")); }
    // Stays false until openssl has succeeded. A constructor cannot use the fatal ASSERT macros,
    // so it records a failure and the test stops itself by asserting this flag.
    bool feito = false;
    Certificado() {
        QProcess p;
        // openssl writes its messages to standard error; merging the channels lets the failure
        // text below include them.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // -nodes leaves the key without a passphrase, so it can be loaded unattended. The
        // subjectAltName entries are what a client matches against the address it connected to,
        // hence both the IP and the DNS name.
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
                 chave(), QStringLiteral("-out"), certificado()});
        // The order matters: the exit code means something only once the process has finished. If
        // openssl cannot be started or takes over 30 seconds, the wait returns false and the rest
        // is not evaluated.
        feito = p.waitForFinished(30000) && p.exitCode() == 0 && QFile::exists(certificado());
        if (!feito)
            ADD_FAILURE() << p.readAll().toStdString();
    }
};

TEST(CorreioEnderecos, EachAddressIsCheckedAndAListSplitsOnCommasSemicolonsAndSpaces) {
    // The line break separates too, and the double semicolon at the end must not yield an empty
    // address.
    EXPECT_EQ(C::separarEnderecos(QStringLiteral(" a@b.com; c@d.com.br ,e@f.org\n g@h.net;;")),
              (QStringList{QStringLiteral("a@b.com"), QStringLiteral("c@d.com.br"), QStringLiteral("e@f.org"),
                           QStringLiteral("g@h.net")}));
    struct Caso {
        const char* endereco;
        bool valido;
    };
    const Caso casos[] = {
        {"compras@cliente.com.br", true},
        {"joao.silva+cotacoes@lab-central.example.com", true},
        {"o'neil@example.com", true},
        {"compras@cliente", false}, // no dot in the domain
        {"comprascliente.com.br", false},
        {"compras@@cliente.com.br", false},
        {".compras@cliente.com.br", false},
        {"com..pras@cliente.com.br", false},
        {"compras@-cliente.com.br", false},
        {"compras@cliente.com.br>", false},
        {"<compras@cliente.com.br>", false},
        {"compras@cliente.com.br\r\nRCPT TO:<x@y.com>", false}, // no second command smuggled
        {"joão@cliente.com.br", false},
        {"compras @cliente.com.br", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(C::enderecoValido(QString::fromUtf8(c.endereco)), c.valido) << c.endereco;
    // A local part of 65 characters, one over the 64 that SMTP allows.
    EXPECT_FALSE(C::enderecoValido(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com")));
}

TEST(CorreioCabecalho, AsciiStaysAndAnythingElseBecomesEncodedWordsNeverSplittingACharacter) {
    EXPECT_EQ(C::codificarCabecalho(QStringLiteral("Cotacao 1234")), QByteArray("Cotacao 1234"));
    // A long text of two- and four-byte characters: every word decodes on its own.
    const QString texto = QString(40, QChar(0xE7)) + QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀");
    // The 40 two-byte characters alone make 80 bytes. A 75-character word has 63 left after its 12
    // of framing, so 60 of base64, or 45 bytes; a cut at exactly 45 would fall inside a two-byte
    // character.
    const QByteArray codificado = C::codificarCabecalho(texto);
    QString lido;
    for (QByteArray linha : codificado.split('\n')) {
        // Takes off the carriage return and the leading space that folding puts around a word.
        linha = linha.trimmed();
        ASSERT_TRUE(linha.startsWith("=?UTF-8?B?") && linha.endsWith("?=")) << linha.toStdString();
        EXPECT_LE(linha.size(), 75);
        // The opening "=?UTF-8?B?" is 10 characters and the closing "?=" is 2, so the base64
        // starts at 10 and is 12 shorter than the word.
        const QByteArray bytes = QByteArray::fromBase64(linha.mid(10, linha.size() - 12));
        const QString parte = QString::fromUtf8(bytes);
        // Decoding a broken sequence puts in a replacement character, which encodes back to other
        // bytes, so comparing the bytes reveals a split that the joined text might not explain.
        EXPECT_EQ(parte.toUtf8(), bytes) << "a character was split";
        lido += parte;
    }
    EXPECT_EQ(lido, texto);
    // Text that only looks encoded is encoded, so no reader decodes it.
    EXPECT_TRUE(C::codificarCabecalho(QStringLiteral("=?UTF-8?B?QQ==?=")).startsWith("=?UTF-8?B?PT9"));
}

TEST(CorreioModelo, FieldsAreFilledOnceAndAnUnknownOneStaysAsTyped) {
    // The value of cliente itself contains {empresa}, to show that inserted text is not searched
    // for fields again.
    const QHash<QString, QString> valores{{QStringLiteral("numero"), QStringLiteral("1234")},
                                          {QStringLiteral("cliente"), QStringLiteral("Ação {empresa} Ltda.")},
                                          {QStringLiteral("empresa"), QStringLiteral("Distribuidora")}};
    EXPECT_EQ(C::preencherModelo(QStringLiteral("Cotação nº {numero} - {empresa}"), valores),
              QStringLiteral("Cotação nº 1234 - Distribuidora"));
    // Four cases in one template: a value holding a field name, a name in capitals that still
    // matches, an unknown name kept as typed, and a brace without its close, also kept.
    EXPECT_EQ(C::preencherModelo(QStringLiteral("{cliente}/{NUMERO}/{numro}/{numero"), valores),
              QStringLiteral("Ação {empresa} Ltda./1234/{numro}/{numero"));
    EXPECT_EQ(C::preencherModelo(QString(), valores), QString());
}

TEST(CorreioEnvio, TheServerReceivesHeadersEncodedSubjectBodyAndTheAttachmentByteForByte) {
    ServidorSmtp servidor;
    // Without a port the server did not start, and every later check would fail for the wrong
    // reason.
    ASSERT_GT(servidor.porta(), 0);
    const C::Mensagem m = mensagemDeCotacao();
    const C::Resultado r = C::enviar(local(servidor.porta()), m);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    // The result carries the server's reply to the finished message; the 1 in it is the first
    // message this server stored.
    EXPECT_TRUE(r.respostaServidor.startsWith(QLatin1String("250 2.0.0 Mensagem 1 guardada")))
        << r.respostaServidor.toStdString();
    ASSERT_EQ(servidor.recebidas(), 1);

    const QJsonObject recebida = servidor.mensagem(1);
    EXPECT_EQ(recebida.value(QStringLiteral("de")).toString(), m.remetente);
    // These are the envelope recipients, To first and then Cc. The headers checked below keep the
    // two groups apart.
    EXPECT_EQ(recebida.value(QStringLiteral("para")).toArray().toVariantList(),
              (QVariantList{m.para.at(0), m.para.at(1), m.copia.at(0)}));
    const QJsonObject cab = recebida.value(QStringLiteral("cabecalhos")).toObject();
    EXPECT_EQ(cab.value(QStringLiteral("Subject")).toString(), m.assunto);
    EXPECT_EQ(cab.value(QStringLiteral("From")).toString(),
              QStringLiteral("Distribuidora São João <vendas@distribuidora.example.com>"));
    EXPECT_EQ(cab.value(QStringLiteral("To")).toString(),
              QStringLiteral("compras@cliente.example.com, lab@cliente.example.com"));
    EXPECT_EQ(cab.value(QStringLiteral("Cc")).toString(),
              QStringLiteral("vendedor@distribuidora.example.com"));
    // The part after the @ comes from the sender's address, not from the name of the machine
    // running the test.
    EXPECT_TRUE(cab.value(QStringLiteral("Message-ID"))
                    .toString()
                    .endsWith(QLatin1String("@distribuidora.example.com>")));
    EXPECT_FALSE(cab.value(QStringLiteral("Date")).toString().isEmpty());
    EXPECT_EQ(recebida.value(QStringLiteral("mime_versao")).toString(), QStringLiteral("1.0"));

    // What went over the wire is 7-bit: the subject as encoded words.
    const QByteArray bruta = servidor.bruta(1);
    // char may be signed, and a byte such as 0xE7 would then be negative and pass as less than
    // 0x80; the cast prevents that.
    for (const char b : bruta)
        ASSERT_LT(static_cast<unsigned char>(b), 0x80) << "8-bit byte in the message";
    EXPECT_TRUE(bruta.contains("Subject: =?UTF-8?B?"));

    const QJsonArray partes = recebida.value(QStringLiteral("partes")).toArray();
    ASSERT_EQ(partes.size(), 2);
    const QJsonObject texto = partes.at(0).toObject();
    EXPECT_EQ(texto.value(QStringLiteral("tipo")).toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(texto.value(QStringLiteral("charset")).toString().toLower(), QStringLiteral("utf-8"));
    QString corpo = texto.value(QStringLiteral("texto")).toString();
    // Line breaks travel as CRLF, while the original body uses LF.
    corpo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The text part may arrive with a line break after its last line. Just one is removed, and
    // only because the original has none, so extra blank lines would still fail.
    if (corpo.endsWith(QLatin1Char('\n')) && !m.corpo.endsWith(QLatin1Char('\n')))
        corpo.chop(1);
    EXPECT_EQ(corpo, m.corpo);
    const QJsonObject anexo = partes.at(1).toObject();
    EXPECT_EQ(anexo.value(QStringLiteral("tipo")).toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(anexo.value(QStringLiteral("arquivo")).toString(), m.nomeAnexo);
    EXPECT_EQ(anexo.value(QStringLiteral("codificacao")).toString().toLower(), QStringLiteral("base64"));
    // Message numbers start at 1 but part numbers at 0: this is the second part of the first
    // message, compared as raw bytes.
    EXPECT_EQ(servidor.anexo(1, 1), m.anexo);
}

// The document is named after the client's trade name, accents and all: the name must
// reach the reader whole, in 7-bit headers, short or long enough to be cut in pieces.
TEST(CorreioEnvio, AnAttachmentNameWithAccentsArrivesWholeIn7BitHeaders) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    // One short name and one long enough to be cut in pieces. The musical clef lies outside the
    // basic plane, so it is a surrogate pair in the QString and four bytes in UTF-8, easy to break
    // at a cut.
    const QString nomes[] = {
        QStringLiteral("Clínica São José_1234.pdf"),
        QStringLiteral("Laboratório de Análises Clínicas Ação & Saúde (Unidade Três Corações) "
                       "— 𝄞 Música Ltda_98765.pdf"),
    };
    // The server keeps its messages through the loop, so n is both the count expected and the
    // number of the message just sent.
    int n = 0;
    for (const QString& nome : nomes) {
        C::Mensagem m = mensagemDeCotacao();
        m.nomeAnexo = nome;
        const C::Resultado r = C::enviar(local(servidor.porta()), m);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        ++n;
        ASSERT_EQ(servidor.recebidas(), n);
        const QByteArray bruta = servidor.bruta(n);
        for (const char b : bruta)
            ASSERT_LT(static_cast<unsigned char>(b), 0x80) << "8-bit byte in the message";
        // Looks at every line of the message, so an unfolded long name would show up here.
        for (const QByteArray& linha : bruta.split('\n'))
            EXPECT_LE(linha.size(), 100) << linha.toStdString();
        const QJsonArray partes = servidor.mensagem(n).value(QStringLiteral("partes")).toArray();
        ASSERT_EQ(partes.size(), 2);
        EXPECT_EQ(partes.at(1).toObject().value(QStringLiteral("arquivo")).toString(), nome);
        // A name cut in pieces must still sit in a single header, not one header for each piece.
        EXPECT_EQ(bruta.count("Content-Disposition"), 1);
        EXPECT_TRUE(bruta.contains("name=\"=?UTF-8?B?")) << "no name for older readers";
        EXPECT_EQ(servidor.anexo(n, 1), m.anexo);
    }
}

// One server, set to require a login, receives three attempts: without a user, with a wrong
// password and with the right one. The ç in the accepted password checks that it reaches the
// server in the encoding expected there.
TEST(CorreioEnvio, ALoginTheServerRequiresIsSentAndAWrongOneOrNoneIsRefusedInWords) {
    ServidorSmtp servidor({QStringLiteral("--login"), QStringLiteral("vendas:senha çerta")});
    ASSERT_GT(servidor.porta(), 0);
    C::Servidor s = local(servidor.porta());

    const C::Resultado semLogin = C::enviar(s, mensagemDeCotacao());
    EXPECT_FALSE(semLogin.ok);
    // A missing login and a refused one are separate failures, so the user can be told whether to
    // fill in the settings or correct them.
    EXPECT_EQ(semLogin.falha, C::Falha::LoginExigido) << semLogin.mensagem.toStdString();
    EXPECT_TRUE(semLogin.mensagem.contains(QLatin1String("exige login"))) << semLogin.mensagem.toStdString();

    s.usuario = QStringLiteral("vendas");
    s.senha = QStringLiteral("senha errada");
    const C::Resultado errado = C::enviar(s, mensagemDeCotacao());
    EXPECT_FALSE(errado.ok);
    EXPECT_EQ(errado.falha, C::Falha::LoginRecusado) << errado.mensagem.toStdString();
    EXPECT_TRUE(errado.mensagem.contains(QLatin1String("recusou o login \"vendas\"")))
        << errado.mensagem.toStdString();
    // The message names the user but must not repeat the password that was tried.
    EXPECT_FALSE(errado.mensagem.contains(s.senha));
    // Checked before the good attempt, so the count of 1 further down belongs to that attempt
    // alone.
    EXPECT_EQ(servidor.recebidas(), 0);

    s.senha = QStringLiteral("senha çerta");
    const C::Resultado certo = C::enviar(s, mensagemDeCotacao());
    ASSERT_TRUE(certo.ok) << certo.mensagem.toStdString();
    ASSERT_EQ(servidor.recebidas(), 1);
    EXPECT_EQ(servidor.mensagem(1).value(QStringLiteral("login")).toString(), QStringLiteral("vendas"));
}

// The same server is tried four ways: certificate not trusted, no TLS at all, an address the
// certificate does not name, and finally a trusted certificate under a matching name, the one
// attempt that delivers.
TEST(CorreioEnvio, StartTlsChecksTheCertificateTrustedOnlyThroughTheCaFile) {
    Certificado cert;
    ASSERT_TRUE(cert.feito);
    ServidorSmtp servidor({QStringLiteral("--certificado"), cert.certificado(), QStringLiteral("--chave"),
                           cert.chave(), QStringLiteral("--exige-starttls")});
    ASSERT_GT(servidor.porta(), 0);

    // Not trusted: nothing is sent.
    C::Servidor s = local(servidor.porta(), C::Seguranca::StartTls);
    // No CA file is set yet, so a self-signed certificate has nothing to vouch for it and the send
    // must stop before login or message.
    const C::Resultado recusado = C::enviar(s, mensagemDeCotacao());
    EXPECT_FALSE(recusado.ok);
    EXPECT_EQ(recusado.falha, C::Falha::CertificadoRecusado) << recusado.mensagem.toStdString();
    EXPECT_TRUE(recusado.mensagem.contains(QStringLiteral("não é confiável")))
        << recusado.mensagem.toStdString();

    // A plain connection to a server that wants TLS first.
    const C::Resultado plano = C::enviar(local(servidor.porta()), mensagemDeCotacao());
    EXPECT_FALSE(plano.ok);
    // The server's demand for STARTTLS must be told apart from a demand for login, which a plain
    // connection can also meet.
    EXPECT_EQ(plano.falha, C::Falha::TlsExigido) << plano.mensagem.toStdString();
    EXPECT_TRUE(plano.mensagem.contains(QStringLiteral("exige conexão segura")))
        << plano.mensagem.toStdString();
    EXPECT_EQ(servidor.recebidas(), 0);

    // The name must match too: the certificate names 127.0.0.1 and localhost only.
    s.arquivoCa = cert.certificado();
    s.endereco = QStringLiteral("127.0.0.2");
    const C::Resultado outroNome = C::enviar(s, mensagemDeCotacao());
    EXPECT_FALSE(outroNome.ok);
    EXPECT_NE(outroNome.falha, C::Falha::Nenhuma);

    s.endereco = QStringLiteral("localhost");
    const C::Resultado confiavel = C::enviar(s, mensagemDeCotacao());
    ASSERT_TRUE(confiavel.ok) << confiavel.mensagem.toStdString();
    // A count of 1 after four attempts shows that the earlier three left nothing behind.
    ASSERT_EQ(servidor.recebidas(), 1);
    EXPECT_TRUE(servidor.mensagem(1).value(QStringLiteral("tls")).toBool());
    EXPECT_EQ(servidor.anexo(1, 1), mensagemDeCotacao().anexo);
}

// With StartTls chosen, a server that does not offer it must end the send; falling back to plain
// text would put the message, and any login, on the wire unprotected.
TEST(CorreioEnvio, StartTlsRequiredWithAServerThatOffersNoneSendsNothing) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    const C::Resultado r = C::enviar(local(servidor.porta(), C::Seguranca::StartTls), mensagemDeCotacao());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falha, C::Falha::TlsIndisponivel) << r.mensagem.toStdString();
    EXPECT_EQ(servidor.recebidas(), 0);
}

// Here the TLS handshake comes before the server's greeting, unlike STARTTLS, so the certificate
// check is exercised on a different path: first refused without the CA file, then accepted with
// it.
TEST(CorreioEnvio, ImplicitTlsWithATrustedCertificateDelivers) {
    Certificado cert;
    ASSERT_TRUE(cert.feito);
    ServidorSmtp servidor({QStringLiteral("--certificado"), cert.certificado(), QStringLiteral("--chave"),
                           cert.chave(), QStringLiteral("--tls-implicito")});
    ASSERT_GT(servidor.porta(), 0);
    C::Servidor s = local(servidor.porta(), C::Seguranca::TlsImplicito);
    const C::Resultado recusado = C::enviar(s, mensagemDeCotacao());
    EXPECT_EQ(recusado.falha, C::Falha::CertificadoRecusado) << recusado.mensagem.toStdString();
    s.arquivoCa = cert.certificado();
    const C::Resultado r = C::enviar(s, mensagemDeCotacao());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    ASSERT_EQ(servidor.recebidas(), 1);
    EXPECT_TRUE(servidor.mensagem(1).value(QStringLiteral("tls")).toBool());
}

TEST(CorreioEnvio, AnAddressTheServerRefusesIsNamedAndNothingIsDelivered) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    C::Mensagem m = mensagemDeCotacao();
    // Just the Cc address is refused; both To addresses are fine. The whole message must be given
    // up rather than delivered to some recipients, which the count of 0 at the end confirms.
    m.copia = {QStringLiteral("ninguem@recusado.example.com")};
    const C::Resultado r = C::enviar(local(servidor.porta()), m);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falha, C::Falha::EnderecoRecusado) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("recusou o endereço ninguem@recusado.example.com")))
        << r.mensagem.toStdString();
    // The server's own reply is kept beside the translated message, so its code can still be seen.
    EXPECT_TRUE(r.respostaServidor.startsWith(QLatin1String("550"))) << r.respostaServidor.toStdString();
    EXPECT_EQ(servidor.recebidas(), 0);
}

// The server is running and would accept mail, so the EnderecoInvalido result has to come from the
// sender's own checks.
TEST(CorreioEnvio, AnInvalidAddressIsRefusedBeforeConnecting) {
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta(), 0);
    struct Caso {
        const char* nome;
        void (*mudar)(C::Mensagem&);
    };
    // The first two cases append a bad address to a valid list, so one bad entry is enough to
    // refuse all. The last clears To but leaves the Cc, which does not count as a recipient on its
    // own.
    const Caso casos[] = {
        {"to", [](C::Mensagem& m) { m.para << QStringLiteral("compras@cliente"); }},
        {"cc", [](C::Mensagem& m) { m.copia << QStringLiteral("a\r\nRCPT TO:<x@y.com>"); }},
        {"sender", [](C::Mensagem& m) { m.remetente = QStringLiteral("vendas"); }},
        {"no recipient", [](C::Mensagem& m) { m.para.clear(); }},
    };
    for (const Caso& c : casos) {
        C::Mensagem m = mensagemDeCotacao();
        c.mudar(m);
        const C::Resultado r = C::enviar(local(servidor.porta()), m);
        EXPECT_FALSE(r.ok) << c.nome;
        EXPECT_EQ(r.falha, C::Falha::EnderecoInvalido) << c.nome;
    }
    EXPECT_EQ(servidor.recebidas(), 0);
}

TEST(CorreioEnvio, AServerGoneSaysSoAndASilentOneTimesOutOrIsCancelled) {
    // Declared outside the block because the port is needed after its server is gone. Taking it
    // from a server that has just stopped gives a port where nothing should be listening.
    int porta = 0;
    {
        ServidorSmtp servidor;
        porta = servidor.porta();
        ASSERT_GT(porta, 0);
        servidor.parar();
    }
    const C::Resultado semServidor = C::enviar(local(porta), mensagemDeCotacao());
    EXPECT_EQ(semServidor.falha, C::Falha::SemServidor) << semServidor.mensagem.toStdString();
    EXPECT_TRUE(semServidor.mensagem.contains(QStringLiteral("127.0.0.1 na porta %1").arg(porta)))
        << semServidor.mensagem.toStdString();

    // This server accepts the connection but stays silent, so the wait for its greeting is what
    // runs out or is cancelled.
    ServidorSmtp mudo({QStringLiteral("--mudo")});
    ASSERT_GT(mudo.porta(), 0);
    C::Servidor s = local(mudo.porta());
    // The limit also appears in the message, as "(1 s)", checked below.
    s.tempoLimiteSegundos = 1;
    QElapsedTimer relogio;
    relogio.start();
    const C::Resultado esgotado = C::enviar(s, mensagemDeCotacao());
    EXPECT_EQ(esgotado.falha, C::Falha::TempoEsgotado) << esgotado.mensagem.toStdString();
    EXPECT_TRUE(esgotado.mensagem.contains(QStringLiteral("não respondeu a tempo (1 s)")))
        << esgotado.mensagem.toStdString();

    // Cancelled from another thread while waiting for the greeting.
    s.tempoLimiteSegundos = 120;
    // Written by the other thread while enviar reads it, hence atomic. Both threads use it by
    // reference, so it must outlive the join.
    std::atomic_bool cancelar{false};
    std::thread outro([&] {
        // The pause lets enviar connect and start waiting, so the flag is raised in the middle of
        // the wait rather than before it.
        QThread::msleep(300);
        cancelar = true;
    });
    relogio.restart();
    const C::Resultado cancelado = C::enviar(s, mensagemDeCotacao(), &cancelar);
    // Joined before the checks: destroying a thread that is still joinable ends the program.
    outro.join();
    EXPECT_EQ(cancelado.falha, C::Falha::Cancelado) << cancelado.mensagem.toStdString();
    // The limit is 120 seconds, so returning in under 60 shows that the flag ended the wait and
    // not the timeout.
    EXPECT_LT(relogio.elapsed(), 60000);
}

} // namespace
