#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tarvio::demo {

/// A login of the demo installation.
struct UsuarioDemo {
    QString login; // as the users register stores it: upper case
    QString senha;
    QString nivel;    // Cad_Nivel.NivelUsuario
    int vendedor = 0; // the salesperson the login acts as (0: none)
};
/// One login per salesperson and one for each of the other levels.
QVector<UsuarioDemo> UsuariosDemo();

struct OpcoesInstalacao {
    QString pastaPrograma;
    bool recriar = false; // --force: both files are built again
    QDate hoje = QDate::currentDate();
};

struct ResultadoInstalacao {
    QString configuracao; // Connect.ado.mdb
    QString banco;        // ../mdb/dados.mdb
    QString pastaDemo;    // ../demo: PDF output, images and the transport documents
    bool configuracaoCriada = false;
    bool bancoCriado = false;
    QStringList documentos;        // transport-document files written
    QStringList planilhas;         // sample workbooks of the importer written
    QStringList arquivosDocumento; // pictures and font metrics the quotation document reads, written
    /// One line saying what was done.
    QString resumo() const;
};

/// Creates what is missing of a demo installation beside the program folder: the
/// local configuration (Access kind, folders in ../demo) and the main database with
/// the demo data, already imported once. With `recriar` both are built anew; without
/// it an existing file is kept as it is. The pictures and font metrics of the quotation
/// document are written when absent (see GravarArquivosDoDocumento), also with
/// `recriar`. Throws std::exception with a message.
ResultadoInstalacao CriarInstalacao(const OpcoesInstalacao& opcoes);

/// Builds the demo's main database at `caminho` (replacing a file there) and writes
/// the transport-document files into `pastaDemo`; returns their paths. The import
/// runs through Module1's steps on a connection of its own: Module1::gobjConexao is
/// left as it was. Throws std::exception.
QStringList CriarBancoDemo(const QString& caminho, const QString& pastaDemo, const QDate& hoje);

/// Writes the importer's sample workbooks (one per target table, as .xlsx, .xls and
/// .csv) into `pastaDemo`, replacing files of the same names; returns their paths.
/// Throws std::exception.
QStringList GravarPlanilhasDemo(const QString& pastaDemo);

/// Writes the local configuration at `caminho` (replacing a file there): connection
/// kind 3 and the folder settings pointing into `pastaDemo`. Throws std::exception.
void CriarConfiguracaoDemo(const QString& caminho, const QString& pastaDemo);

} // namespace tarvio::demo
