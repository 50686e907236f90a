/*
 * Sends one message through an SMTP server with libcurl and turns what goes wrong into a Falha and
 * a text for the user. enviar checks the addresses and the server before it touches the network,
 * sets up the connection, envelope, headers and MIME parts, and runs one blocking transfer.
 * Meanwhile aoDepurar records the server's last answer in a Conversa and aoProgredir polls the
 * caller's cancel flag. If the transfer fails, explicar looks at the curl code first and then at
 * the recorded answer. The encoding helpers bring text outside ASCII into forms that mail headers
 * can carry.
 */
#include "core/Correio.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tarvio::correio {

namespace {

// What the transfer saw of the conversation: the server's lines and the command each
// answers, so that a refusal can be told apart (login, sender, recipient).
struct Conversa {
    // The command sent last. It becomes comandoDaResposta when an answer begins, and that copy is
    // the one explicar reads.
    QString ultimoComando;
    QString comandoDaResposta;
    QStringList resposta; // lines of the server's last answer
    // Starts true so that the server's greeting opens a new answer.
    bool respostaCompleta = true;
    bool encerrando = false; // after QUIT: its "221" is not the answer worth keeping
    // Null when the caller offers no way to cancel. Otherwise the flag must stay alive until
    // enviar returns.
    const std::atomic_bool* cancelar = nullptr;
};

// Debug callback of libcurl. Commands arrive as CURLINFO_HEADER_OUT and answers as
// CURLINFO_HEADER_IN; the other kinds of data are ignored. Each incoming call is taken as one line
// of an answer.
int aoDepurar(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* usuario) {
    auto* conversa = static_cast<Conversa*>(usuario);
    if (tipo == CURLINFO_HEADER_OUT) {
        // Only the verb: the rest may carry the login's secret.
        const QString linha = QString::fromLatin1(dados, qsizetype(tamanho)).trimmed();
        // MAIL and RCPT keep everything up to the closing angle bracket, since explicar takes the
        // refused recipient from it. Parameters after the bracket, such as SIZE=, are dropped.
        QString verbo = linha.section(QLatin1Char(' '), 0, 0).toUpper();
        if (verbo == QLatin1String("MAIL") || verbo == QLatin1String("RCPT"))
            verbo = linha.section(QLatin1Char('>'), 0, 0) + QLatin1Char('>');
        conversa->ultimoComando = verbo;
        conversa->encerrando = conversa->encerrando || verbo == QLatin1String("QUIT");
    } else if (tipo == CURLINFO_HEADER_IN && !conversa->encerrando) {
        const QString linha = QString::fromUtf8(dados, qsizetype(tamanho)).trimmed();
        // The flag still describes the previous line here. If that line ended an answer, this one
        // starts the next and is tied to the command sent last. So "250-SIZE" followed by "250 OK"
        // leaves two entries under one command.
        if (conversa->respostaCompleta) {
            conversa->resposta.clear();
            conversa->comandoDaResposta = conversa->ultimoComando;
        }
        conversa->resposta << linha;
        // "250-..." goes on, "250 ..." ends the answer.
        conversa->respostaCompleta = linha.size() < 4 || linha.at(3) != QLatin1Char('-');
    }
    return 0;
}

// A nonzero return makes libcurl stop the transfer with CURLE_ABORTED_BY_CALLBACK, which explicar
// reports as Falha::Cancelado.
int aoProgredir(void* usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* conversa = static_cast<Conversa*>(usuario);
    return conversa->cancelar && conversa->cancelar->load() ? 1 : 0;
}

QByteArray entreAngulos(const QString& endereco) {
    return '<' + endereco.toUtf8() + '>';
}

// Gives the name followed by the address in angle brackets, or the address alone when the name is
// blank. An ASCII name goes between quotes, so that a comma in it does not split the header.
// Another name goes out as encoded words, which may not stand inside quotes.
QByteArray comNome(const QString& nome, const QString& endereco) {
    if (nome.trimmed().isEmpty())
        return entreAngulos(endereco);
    const QString limpo = nome.simplified();
    bool ascii = true;
    for (const QChar c : limpo)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    QByteArray texto;
    if (ascii) {
        QByteArray citado = limpo.toLatin1();
        // Backslashes first: the other way round, the backslash put before each quote would itself
        // be doubled.
        citado.replace('\\', "\\\\").replace('"', "\\\"");
        texto = '"' + citado + '"';
    } else {
        texto = codificarCabecalho(limpo);
    }
    return texto + ' ' + entreAngulos(endereco);
}

// Control characters count as outside ASCII here, so a file name with a tab takes the extended
// form too.
bool somenteAscii(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return false;
    return true;
}

// A parameter value outside ASCII as RFC 2231 writes it: UTF-8, percent-encoded, in
// pieces (name*0*, name*1*, ...) on lines of their own that never split a character.
QByteArray parametroEstendido(const QByteArray& nome, const QString& valor) {
    static const QByteArray livres = "!#$&+-.^_`|~";
    QByteArrayList pecas;
    // The charset prefix belongs to the first piece alone and counts towards its 60 characters.
    QByteArray peca = "UTF-8''";
    for (int i = 0; i < valor.size(); ++i) {
        // A surrogate pair is taken as one unit, since half of it has no UTF-8 form of its own.
        const int n = valor.at(i).isHighSurrogate() && i + 1 < valor.size() ? 2 : 1;
        QByteArray caractere;
        // Bytes outside the permitted set become a percent sign and two upper-case hexadecimal
        // digits: é gives %C3%A9, and a tab gives %09, its zero filled in by rightJustified.
        for (const char b : valor.mid(i, n).toUtf8()) {
            const auto u = static_cast<unsigned char>(b);
            if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                livres.contains(b))
                caractere += b;
            else
                caractere += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        }
        i += n - 1;
        // An é takes 6 characters, so the first piece holds 8 of them (7 + 48 = 55, a ninth would
        // make 61) and a later piece holds 10.
        if (peca.size() + caractere.size() > 60) {
            pecas << peca;
            peca.clear();
        }
        peca += caractere;
    }
    pecas << peca;
    // A single piece needs no numbering, so it is written as name*= and not name*0*=. In both
    // forms the semicolon before the first piece is the caller's to write.
    if (pecas.size() == 1)
        return "\r\n " + nome + "*=" + pecas.first();
    QByteArray saida;
    for (int k = 0; k < pecas.size(); ++k)
        saida +=
            (k ? ";" : "") + QByteArray("\r\n ") + nome + '*' + QByteArray::number(k) + "*=" + pecas.at(k);
    return saida;
}

// Line ends as mail carries them: CRLF, never a lone CR or LF.
QByteArray emCrLf(const QString& texto) {
    // CRLF is reduced to LF first, so that replacing the remaining CRs does not turn one line end
    // into two.
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8().replace('\n', "\r\n");
}

QString dataDoCabecalho() {
    const QDateTime agora = QDateTime::currentDateTime();
    // The offset from UTC in minutes, whose sign is written apart: -210 becomes "-0330". Taking
    // the absolute value before dividing keeps the minus out of both two-digit fields.
    const int minutos = agora.offsetFromUtc() / 60;
    // RFC 5322 wants English names whatever the user's language.
    return QLocale(QLocale::English, QLocale::UnitedStates)
               .toString(agora, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) +
           QStringLiteral("%1%2%3")
               .arg(minutos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(qAbs(minutos) / 60, 2, 10, QLatin1Char('0'))
               .arg(qAbs(minutos) % 60, 2, 10, QLatin1Char('0'));
}

// Supplies the EHLO name and the right side of the Message-ID. enviar calls it after
// enderecoValido has accepted the sender, so there is an @ to split at.
QString dominioDe(const QString& endereco) {
    return endereco.section(QLatin1Char('@'), 1);
}

Resultado falhou(Falha falha, const QString& mensagem, const QString& resposta = {}) {
    Resultado r;
    r.falha = falha;
    r.mensagem = mensagem;
    r.respostaServidor = resposta;
    return r;
}

// Picks the failure in two stages. Curl codes that name the cause themselves are settled in the
// switch; the others go on to the server's numeric answer and the command it belongs to. The order
// of those tests matters, because the TLS and login cases must be tried before the general
// refusals of a recipient or sender. The server's answer travels along in the result in each case.
Resultado explicar(CURLcode codigo, const Servidor& servidor, const Conversa& conversa, const char* detalhe) {
    const QString resposta = conversa.resposta.join(QLatin1Char(' '));
    // An answer begins with its three-digit code. With no answer recorded this is 0, none of the
    // numeric tests match, and the last return applies.
    const int numero = resposta.left(3).toInt();
    const QString onde = QStringLiteral("%1 na porta %2").arg(servidor.endereco).arg(servidor.porta);
    const QString comando = conversa.comandoDaResposta;
    const bool pedeTls = resposta.contains(QLatin1String("STARTTLS"), Qt::CaseInsensitive) ||
                         resposta.contains(QLatin1String("TLS"), Qt::CaseSensitive);

    switch (codigo) {
    case CURLE_ABORTED_BY_CALLBACK:
        return falhou(Falha::Cancelado, QStringLiteral("Envio cancelado."), resposta);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return falhou(Falha::SemServidor,
                      QStringLiteral("Não foi possível conectar ao servidor de e-mail %1.\n"
                                     "Verifique o servidor e a porta nas configurações de e-mail "
                                     "e se o servidor está no ar.")
                          .arg(onde),
                      resposta);
    case CURLE_OPERATION_TIMEDOUT:
        return falhou(Falha::TempoEsgotado,
                      QStringLiteral("O servidor de e-mail %1 não respondeu a tempo (%2 s).\n"
                                     "Verifique a conexão com a rede, o servidor, a porta e a "
                                     "segurança nas configurações de e-mail.")
                          .arg(onde)
                          .arg(servidor.tempoLimiteSegundos),
                      resposta);
    case CURLE_LOGIN_DENIED:
        return falhou(Falha::LoginRecusado,
                      QStringLiteral("O servidor de e-mail recusou o login \"%1\".\n"
                                     "Verifique o usuário e a senha nas configurações de e-mail.")
                          .arg(servidor.usuario),
                      resposta);
    case CURLE_USE_SSL_FAILED:
        return falhou(Falha::TlsIndisponivel,
                      QStringLiteral("O servidor de e-mail %1 não oferece conexão segura (STARTTLS).\n"
                                     "Verifique a porta e a segurança nas configurações de e-mail.")
                          .arg(onde),
                      resposta);
    case CURLE_PEER_FAILED_VERIFICATION:
        return falhou(Falha::CertificadoRecusado,
                      QStringLiteral("O certificado do servidor de e-mail %1 não é confiável (%2).\n"
                                     "Verifique o nome do servidor nas configurações de e-mail ou "
                                     "peça ao administrador da rede o certificado da autoridade.")
                          .arg(servidor.endereco, QString::fromUtf8(detalhe)),
                      resposta);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return falhou(Falha::Outra,
                      QStringLiteral("Não foi possível estabelecer a conexão segura com o servidor "
                                     "de e-mail %1 (%2).\nVerifique a porta e a segurança nas "
                                     "configurações de e-mail.")
                          .arg(onde, QString::fromUtf8(detalhe)),
                      resposta);
    default:
        break;
    }

    // A 530 can ask for TLS or for a login, and only its text tells which. "530 Must issue a
    // STARTTLS command first" ends here; a 530 that does not mention TLS goes on to the login
    // case.
    if (numero == 530 && pedeTls)
        return falhou(Falha::TlsExigido,
                      QStringLiteral("O servidor de e-mail %1 exige conexão segura.\n"
                                     "Escolha STARTTLS ou TLS na segurança das configurações de "
                                     "e-mail.\nResposta do servidor: %2")
                          .arg(onde, resposta),
                      resposta);
    // A 550 to MAIL whose text mentions auth is taken as a missing login. This has to come before
    // the MAIL test further down, which would blame the sender's address.
    if (numero == 530 || (numero == 550 && resposta.contains(QLatin1String("auth"), Qt::CaseInsensitive) &&
                          comando.startsWith(QLatin1String("MAIL"))))
        return falhou(Falha::LoginExigido,
                      QStringLiteral("O servidor de e-mail %1 exige login.\n"
                                     "Preencha o usuário e a senha nas configurações de e-mail.\n"
                                     "Resposta do servidor: %2")
                          .arg(onde, resposta),
                      resposta);
    if (numero == 535 || numero == 534)
        return falhou(Falha::LoginRecusado,
                      QStringLiteral("O servidor de e-mail recusou o login \"%1\".\n"
                                     "Verifique o usuário e a senha nas configurações de e-mail.\n"
                                     "Resposta do servidor: %2")
                          .arg(servidor.usuario, resposta),
                      resposta);
    if (numero >= 500 && comando.startsWith(QLatin1String("RCPT"))) {
        // comando ends with the bracket aoDepurar put back, so what follows the opening bracket,
        // less its last character, is the bare address.
        const QString endereco = comando.section(QLatin1Char('<'), 1).chopped(1);
        return falhou(Falha::EnderecoRecusado,
                      QStringLiteral("O servidor de e-mail recusou o endereço %1.\n"
                                     "Verifique o endereço do destinatário.\nResposta do servidor: %2")
                          .arg(endereco, resposta),
                      resposta);
    }
    if (numero >= 500 && comando.startsWith(QLatin1String("MAIL")))
        return falhou(Falha::EnderecoRecusado,
                      QStringLiteral("O servidor de e-mail recusou o remetente.\n"
                                     "Verifique o endereço do remetente nas configurações de e-mail.\n"
                                     "Resposta do servidor: %1")
                          .arg(resposta),
                      resposta);
    return falhou(Falha::Outra,
                  QStringLiteral("O e-mail não foi enviado: %1.\nResposta do servidor: %2")
                      .arg(QString::fromUtf8(detalhe[0] ? detalhe : curl_easy_strerror(codigo)),
                           resposta.isEmpty() ? QStringLiteral("nenhuma") : resposta),
                  resposta);
}

// This and the next two are deleters for unique_ptr, so that an early return from enviar still
// frees the libcurl objects.
struct CurlEasy {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct CurlMime {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// curl_slist_append copies the line, so a temporary may be passed, and returns the head, which for
// a list that already has entries is the same pointer. The old pointer must be released before
// reset, which would otherwise free the very list it is about to keep.
void adicionar(std::unique_ptr<curl_slist, CurlLista>& lista, const QByteArray& linha) {
    curl_slist* nova = curl_slist_append(lista.get(), linha.constData());
    if (nova) {
        (void)lista.release();
        lista.reset(nova);
    }
}

} // namespace

// Commas, semicolons and white space separate in runs of whatever length: "a; b,,c" gives three
// entries and blank text gives none. The entries are not validated here.
QStringList separarEnderecos(const QString& texto) {
    static const QRegularExpression separador(QStringLiteral("[,;\\s]+"));
    return texto.split(separador, Qt::SkipEmptyParts);
}

bool enderecoValido(const QString& endereco) {
    // The common form only: a dot-atom before the @, a host name with a dot after it.
    static const QRegularExpression forma(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    // The lengths are tested apart from the pattern: 254 for the whole address and 64 for the part
    // before the @. The pattern refuses a host without a dot, such as localhost.
    return endereco.size() <= 254 && endereco.section(QLatin1Char('@'), 0, 0).size() <= 64 &&
           forma.match(endereco).hasMatch();
}

QByteArray codificarCabecalho(const QString& texto) {
    // Line breaks and runs of spaces become one space, so the only folds in the result are the
    // ones added below.
    const QString limpo = texto.simplified();
    bool ascii = true;
    for (const QChar c : limpo)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    // An ASCII text that looks like an encoded word would be read as one.
    if (ascii && !limpo.contains(QLatin1String("=?")))
        return limpo.toLatin1();
    // Words of at most 45 bytes (60 in base64, 72 with the frame), split between
    // characters, folded onto lines of their own.
    QByteArray saida;
    // The UTF-8 bytes of the word being filled; fechar writes it out and empties it.
    QByteArray palavra;
    const auto fechar = [&] {
        if (palavra.isEmpty())
            return;
        if (!saida.isEmpty())
            saida += "\r\n ";
        saida += "=?UTF-8?B?" + palavra.toBase64() + "?=";
        palavra.clear();
    };
    for (int i = 0; i < limpo.size(); ++i) {
        int n = limpo.at(i).isHighSurrogate() && i + 1 < limpo.size() ? 2 : 1;
        const QByteArray caractere = limpo.mid(i, n).toUtf8();
        i += n - 1;
        // Tested before the character is added, so a word stops short of the limit: of 23 é, two
        // bytes each, 22 fill the first word (44 bytes) and the last one starts the second.
        if (palavra.size() + caractere.size() > 45)
            fechar();
        palavra += caractere;
    }
    fechar();
    return saida;
}

// Replaces each {name} whose lower-cased name is a key of valores, so the keys must be in lower
// case. Inserted values are not searched again: a client's name that contains {numero} comes out
// literally.
QString preencherModelo(const QString& modelo, const QHash<QString, QString>& valores) {
    static const QRegularExpression campo(QStringLiteral("\\{([A-Za-z_]+)\\}"));
    QString saida;
    qsizetype desde = 0;
    for (auto it = campo.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto valor = valores.constFind(m.captured(1).toLower());
        // An unknown field stays in the text as typed: desde is not moved, so the field is copied
        // along with the text that follows it.
        if (valor == valores.cend())
            continue;
        saida += modelo.mid(desde, m.capturedStart() - desde) + *valor;
        desde = m.capturedEnd();
    }
    return saida + modelo.mid(desde);
}

// Blocks the calling thread until the transfer is over, so a caller that wants to cancel sets the
// flag from another thread. The lists, the MIME tree and the error buffer are used by libcurl in
// place and must stay alive until curl_easy_perform returns.
Resultado enviar(const Servidor& servidor, const Mensagem& mensagem, const std::atomic_bool* cancelar) {
    if (!enderecoValido(mensagem.remetente))
        return falhou(Falha::EnderecoInvalido, QStringLiteral("O endereço do remetente \"%1\" não é válido.\n"
                                                              "Verifique as configurações de e-mail.")
                                                   .arg(mensagem.remetente));
    if (mensagem.para.isEmpty())
        return falhou(Falha::EnderecoInvalido, QStringLiteral("Informe ao menos um destinatário."));
    for (const QString& endereco : mensagem.para + mensagem.copia)
        if (!enderecoValido(endereco))
            return falhou(Falha::EnderecoInvalido,
                          QStringLiteral("O endereço \"%1\" não é válido.").arg(endereco));
    if (servidor.endereco.trimmed().isEmpty() || servidor.porta <= 0 || servidor.porta > 65535)
        return falhou(Falha::SemServidor,
                      QStringLiteral("O servidor de e-mail não está configurado.\n"
                                     "Preencha o servidor e a porta nas configurações de e-mail."));

    static std::once_flag iniciado;
    // The global setup of libcurl belongs before the first handle; call_once keeps two first sends
    // on different threads from running it twice.
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlEasy> curl(curl_easy_init());
    if (!curl)
        return falhou(Falha::Outra, QStringLiteral("Não foi possível preparar o envio do e-mail."));
    CURL* c = curl.get();

    // Implicit TLS is spoken from the first byte and needs the smtps scheme. STARTTLS begins as
    // plain smtp and is upgraded through CURLOPT_USE_SSL below.
    const QString esquema =
        servidor.seguranca == Seguranca::TlsImplicito ? QStringLiteral("smtps") : QStringLiteral("smtp");
    // The host as the certificate names it; an IPv6 literal between brackets.
    QString host = servidor.endereco.trimmed();
    // "::1" becomes "[::1]"; without the brackets its colons would run into the one before the
    // port.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // The path is the name said in EHLO.
    const QByteArray url = QStringLiteral("%1://%2:%3/%4")
                               .arg(esquema, host)
                               .arg(servidor.porta)
                               .arg(dominioDe(mensagem.remetente))
                               .toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals, which do not mix with a program of several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of going on in
    // clear text; explicar reports that as Falha::TlsIndisponivel.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     servidor.seguranca == Seguranca::Nenhuma ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = servidor.arquivoCa.toLocal8Bit();
    // Left unset when empty, so that libcurl keeps its default certificate store.
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());

    const QByteArray usuario = servidor.usuario.toUtf8();
    const QByteArray senha = servidor.senha.toUtf8();
    // Without a user name no credentials are set, and a password given alone is ignored.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }

    // To CURLOPT_TIMEOUT 0 means no limit, so zero and negative values become 60 seconds. The same
    // limit covers the connection, the wait for an answer and the transfer as a whole, so the
    // upload of a large attachment counts against it too.
    const long limite = servidor.tempoLimiteSegundos > 0 ? servidor.tempoLimiteSegundos : 60;
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limite);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limite);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, limite);

    Conversa conversa;
    conversa.cancelar = cancelar;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, aoDepurar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conversa);
    // libcurl calls the debug callback only in verbose mode; with this off, explicar would have no
    // server answer to work from.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, aoProgredir);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &conversa);
    // The progress callback runs only while this is 0, and cancelling depends on it.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const QByteArray de = entreAngulos(mensagem.remetente);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    // The envelope decides who receives the message, so copia is included here; the To and Cc
    // headers below only display the addresses.
    std::unique_ptr<curl_slist, CurlLista> destinatarios;
    for (const QString& endereco : mensagem.para + mensagem.copia)
        adicionar(destinatarios, entreAngulos(endereco));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get());

    const auto lista = [](const QStringList& enderecos) {
        QByteArrayList partes;
        for (const QString& e : enderecos)
            partes << entreAngulos(e);
        return partes.join(", ");
    };
    std::unique_ptr<curl_slist, CurlLista> cabecalhos;
    adicionar(cabecalhos, "Date: " + dataDoCabecalho().toLatin1());
    adicionar(cabecalhos, "From: " + comNome(mensagem.nomeRemetente, mensagem.remetente));
    adicionar(cabecalhos, "To: " + lista(mensagem.para));
    if (!mensagem.copia.isEmpty())
        adicionar(cabecalhos, "Cc: " + lista(mensagem.copia));
    adicionar(cabecalhos, "Subject: " + codificarCabecalho(mensagem.assunto));
    adicionar(cabecalhos, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() +
                              '@' + dominioDe(mensagem.remetente).toUtf8() + '>');
    // Despite the option's name, libcurl writes these as the top headers of a mail sent with a
    // MIME body.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());

    std::unique_ptr<curl_mime, CurlMime> mime(curl_mime_init(c));
    const QByteArray corpo = emCrLf(mensagem.corpo);
    curl_mimepart* texto = curl_mime_addpart(mime.get());
    curl_mime_data(texto, corpo.constData(), size_t(corpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    QByteArray nomeAnexo;
    QByteArray tipoAnexo = "application/pdf";
    std::unique_ptr<curl_slist, CurlLista> cabecalhosAnexo;
    // The name decides whether there is an attachment: bytes in anexo without a nomeAnexo are not
    // sent.
    if (!mensagem.nomeAnexo.isEmpty()) {
        // Quotes and line ends would break the header's parameter.
        QString nome = mensagem.nomeAnexo;
        nome.remove(QRegularExpression(QStringLiteral("[\"\\\\\\r\\n]")));
        curl_mimepart* anexo = curl_mime_addpart(mime.get());
        // The size is passed because a PDF may contain zero bytes, which would end the data early
        // if it were read as a C string.
        curl_mime_data(anexo, mensagem.anexo.constData(), size_t(mensagem.anexo.size()));
        if (somenteAscii(nome)) {
            nomeAnexo = nome.toLatin1();
            // From this name libcurl writes the Content-Disposition header itself, which the other
            // branch has to supply.
            curl_mime_filename(anexo, nomeAnexo.constData());
        } else {
            // libcurl would write the name's bytes as they are: 8-bit, read by no reader
            // alike. The disposition carries it as RFC 2231 wants; the type's name, as
            // encoded words, is what older readers look at instead.
            tipoAnexo += ";\r\n name=\"" + codificarCabecalho(nome) + '"';
            adicionar(cabecalhosAnexo,
                      "Content-Disposition: attachment;" + parametroEstendido("filename", nome));
            // The 1 hands the list over to the part, which frees it later; release keeps the
            // unique_ptr from freeing it a second time.
            curl_mime_headers(anexo, cabecalhosAnexo.release(), 1);
        }
        curl_mime_type(anexo, tipoAnexo.constData());
        curl_mime_encoder(anexo, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    // Zeroed so that explicar can tell from the first byte whether libcurl wrote a message, and
    // use the code's general description when it did not.
    char detalhe[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);

    const CURLcode codigo = curl_easy_perform(c);
    if (codigo != CURLE_OK)
        return explicar(codigo, servidor, conversa, detalhe);
    Resultado r;
    r.ok = true;
    // aoDepurar skips what comes after QUIT, so this keeps the server's answer to the message and
    // not its goodbye.
    r.respostaServidor = conversa.resposta.join(QLatin1Char(' '));
    return r;
}

} // namespace tarvio::correio
