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
/// The invoice keys one document may carry; the reader keeps one more, so that the
/// posting refuses the document.
inline constexpr int kMaximoChaves = 10000;

/// Reads the file in one pass (constant memory). A file that cannot be opened or
/// parsed gives every value empty; a parse error goes to the error log with its line
/// and column. Element names are matched by local name, whatever the namespace.
Conhecimento LerConhecimento(const QString& arquivo);

/// The digits 0-9 of a CNPJ however it is written.
QString Digitos(const QString& texto);

/// The file name without its folder, as it is posted.
QString NomeDoArquivo(const QString& caminho);

/// Posts the document under the file name, header and keys in one transaction, the
/// duplicate check inside it. Only amounts that are finite and not negative, and keys
/// of 44 digits 0-9, are posted. Returns the refusal or failure message; empty when posted.
QString LancarConhecimento(const QString& arquivo, const Conhecimento& c);

} // namespace tarvio::frete
