#pragma once

#include <QString>
#include <QStringList>

namespace tarvio::frete {

/// What a transport-document file holds, as the text the file writes (numbers with a
/// decimal point, the date as written); a missing element gives an empty value.
struct Conhecimento {
    QString icms, valor, dataPrevista, numero;
    QString cnpjTransportadora, nomeTransportadora, nomeRemetente;
    QString cnpjDestinatario, nomeDestinatario;
    /// Every chave inside infDoc, in document order.
    QStringList chaves;
};

/// Larger files are not read at all.
inline constexpr qint64 kTamanhoMaximoXml = qint64(20) * 1024 * 1024;

/// Reads the file in one pass (constant memory). A file that cannot be opened or
/// parsed gives every value empty; a parse error goes to the error log with its line
/// and column. Element names are matched by local name, whatever the namespace.
Conhecimento LerConhecimento(const QString& arquivo);

/// The digits of a CNPJ however it is written.
QString Digitos(const QString& texto);

/// The file name without its folder, as it is posted.
QString NomeDoArquivo(const QString& caminho);

/// Posts the document under the file name, header and keys in one transaction.
/// Returns the refusal or failure message; empty when posted.
QString LancarConhecimento(const QString& arquivo, const Conhecimento& c);

} // namespace tarvio::frete
