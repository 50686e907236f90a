#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvio::db {
class Connection;
}

/// The record of every quotation sent by e-mail (Mov_EmailEnviado).
namespace tarvio::registro_email {

struct Envio {
    QDateTime data;
    int codigoUsuario = 0;
    QString usuario;
    int cotacao = 0;
    QStringList para;
    QStringList copia;
    QString assunto;
    qint64 tamanhoAnexo = 0;
    QString resposta; ///< the server's answer to the message
};

/// Adds one row; texts longer than their column are cut at a whole character.
/// Throws tarvio::db::DbError.
void Registrar(tarvio::db::Connection& conn, const Envio& envio);

} // namespace tarvio::registro_email
