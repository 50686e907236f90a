#pragma once

#include <QString>
#include <QVariant>

namespace tarvio::db {
class Connection;
}

/// The local configuration file (Connect.ado.mdb): the connection settings and the
/// folder settings, every column text.
namespace tarvio::configuracao_local {

struct Conexao {
    QString TipoBanco, Usuario, Senha, Servidor, BancodeDados, Caminho;
};

/// Characters the columns of tbl_Conexao hold: TipoBanco, and each of the others.
inline constexpr int kTamanhoTipoBanco = 10;
inline constexpr int kTamanhoColuna = 255;

/// The first column of tbl_Conexao ("Usuario", "Senha", ...) whose value, as it would
/// be stored (the password protected), is longer than the column; empty when all fit.
QString ColunaQueNaoCabe(const Conexao& dados);

/// Creates an empty file that only its owner may read and write (and the folder's
/// group, in a folder its group shares), for a database about to be built there (its
/// journal files take the same mode). False when the file exists already or cannot
/// be made.
bool CriarArquivoDoDono(const QString& caminho);

/// Creates the file with its four tables, owner-only, when it does not exist yet;
/// true when the file exists afterwards.
bool CriarArquivo(const QString& caminho);

/// Updates every row of tbl_Conexao, or inserts one into an empty table; the
/// password is stored protected. A value that does not fit its column is refused
/// before anything is written. Throws tarvio::db::DbError.
void GravarConexao(tarvio::db::Connection& local, const Conexao& dados);

/// How long a connection to the database server waits for it, in seconds: the row of
/// tbl_TempoConexao (Segundos), else 15. A value out of 1..300 counts as absent.
int TempoLimiteConexao(tarvio::db::Connection& local);

/// Replaces the single row of a one-column folder table (tbl_CaminhoPDF,
/// tbl_CaminhoIMG, CaminhoAcrobat), the old row kept when the new one cannot be
/// written. Throws tarvio::db::DbError.
void GravarCaminho(tarvio::db::Connection& local, const QString& tabela, const QString& coluna,
                   const QString& valor);

/// Replaces every row of a one-column table of the file (tabela, coluna: the
/// caller's constants, never typed) by one holding valor, in one transaction: on a
/// failure the old rows stay. Throws tarvio::db::DbError.
void SubstituirValor(tarvio::db::Connection& local, const QString& tabela, const QString& coluna,
                     const QVariant& valor);

/// The mail server and the quotation message's templates of this workstation, in
/// tbl_Email (made on the first save). Seguranca is "STARTTLS", "TLS" or "NENHUMA".
struct Email {
    QString Servidor;
    int Porta = 587;
    QString Seguranca = QStringLiteral("STARTTLS");
    QString Usuario, Senha, Remetente, NomeRemetente;
    QString ArquivoCA; ///< certificates trusted besides the system's; empty: the system's
    QString ModeloAssunto = QStringLiteral("Cotação nº {numero} - {empresa}");
    QString ModeloCorpo = QStringLiteral("Prezado(a) {cliente},\n\nSegue em anexo a cotação nº {numero}.\n\n"
                                         "Atenciosamente,\n{empresa}");
};

inline constexpr int kTamanhoModelo = 2000;

/// The saved settings with the password in the clear; the defaults when none were
/// saved. ok=false when the stored password cannot be read with this installation's key
/// (it comes back empty). Throws tarvio::db::DbError.
Email LerEmail(tarvio::db::Connection& local, bool* ok = nullptr);
/// Saves the settings, the password protected by the installation's key. A value that
/// does not fit is refused before anything is written. Throws tarvio::db::DbError.
void GravarEmail(tarvio::db::Connection& local, const Email& dados);

} // namespace tarvio::configuracao_local
