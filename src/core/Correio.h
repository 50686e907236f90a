#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>

/// Sends a message with one attachment through an SMTP server (libcurl's SMTP and
/// MIME): no widget here, so that a screen runs it in a worker thread.
namespace tarvio::correio {

enum class Seguranca {
    StartTls,     ///< plain connection raised to TLS before anything else; TLS required
    TlsImplicito, ///< TLS from the first byte (usually port 465)
    Nenhuma,      ///< no TLS at all: only when the administrator chose it
};

struct Servidor {
    QString endereco;
    int porta = 587;
    Seguranca seguranca = Seguranca::StartTls;
    QString usuario; ///< empty: no login
    QString senha;
    /// Certificates trusted besides the system's (a PEM file); empty: the system's only.
    QString arquivoCa;
    int tempoLimiteSegundos = 60;
};

struct Mensagem {
    QString remetente; ///< the sender's address
    QString nomeRemetente;
    QStringList para;
    QStringList copia;
    QString assunto;
    QString corpo;
    QString nomeAnexo; ///< empty: no attachment
    QByteArray anexo;  ///< sent as application/pdf
};

enum class Falha {
    Nenhuma,
    EnderecoInvalido,    ///< an address was refused before connecting
    SemServidor,         ///< no server answered at that address and port
    LoginRecusado,       ///< wrong login or password
    LoginExigido,        ///< the server asks for a login none was set for
    EnderecoRecusado,    ///< the server refused a recipient or the sender
    TlsExigido,          ///< the server accepts nothing before TLS
    TlsIndisponivel,     ///< TLS was required and the server does not offer it
    CertificadoRecusado, ///< the server's certificate is not trusted
    TempoEsgotado,
    Cancelado,
    Outra,
};

struct Resultado {
    bool ok = false;
    Falha falha = Falha::Nenhuma;
    /// What happened and what to check, for the user; empty on success.
    QString mensagem;
    /// The server's last answer (on success, its answer to the message).
    QString respostaServidor;
};

/// Splits a list of addresses typed with commas, semicolons or spaces between them.
QStringList separarEnderecos(const QString& texto);
/// A plain address (name@domain.tld) that can go into an SMTP envelope as it is.
bool enderecoValido(const QString& endereco);

/// A header value as mail requires it: ASCII text as it is, anything else as
/// RFC 2047 encoded words (UTF-8, base64) that never split a character.
QByteArray codificarCabecalho(const QString& texto);

/// A template with its {name} fields replaced by the values given (numero, cliente,
/// empresa, ...); an unknown field stays as typed, so a mistake shows in the message.
/// Values are put in once: a value holding "{cliente}" is not read again.
QString preencherModelo(const QString& modelo, const QHash<QString, QString>& valores);

/// Sends the message and waits for the server's answer. Blocks: call it from a worker
/// thread. Setting *cancelar ends the transfer (Falha::Cancelado).
Resultado enviar(const Servidor& servidor, const Mensagem& mensagem,
                 const std::atomic_bool* cancelar = nullptr);

} // namespace tarvio::correio
