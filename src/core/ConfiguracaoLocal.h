#pragma once

#include <QString>

namespace tarvio::db {
class Connection;
}

/// The local configuration file (Connect.ado.mdb): the connection settings and the
/// folder settings, every column text.
namespace ConfiguracaoLocal {

struct Conexao {
    QString TipoBanco, Usuario, Senha, Servidor, BancodeDados, Caminho;
};

/// Creates the file with its four tables when it does not exist yet; true when the
/// file exists afterwards.
bool CriarArquivo(const QString& caminho);

/// Updates every row of tbl_Conexao, or inserts one into an empty table; the
/// password is stored protected. Throws tarvio::db::DbError.
void GravarConexao(tarvio::db::Connection& local, const Conexao& dados);

/// Replaces the single row of a one-column folder table (tbl_CaminhoPDF,
/// tbl_CaminhoIMG, CaminhoAcrobat). Throws tarvio::db::DbError.
void GravarCaminho(tarvio::db::Connection& local, const QString& tabela, const QString& coluna,
                   const QString& valor);

} // namespace ConfiguracaoLocal
