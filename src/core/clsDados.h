#pragma once

#include "core/Services.h"
#include "core/db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

namespace tarvio::db {
enum class Dialect;
class Connection;
class PreparedStatement;
} // namespace tarvio::db

/// A value bound to a '?' placeholder of a statement built by clsDados.
/// A secret value (a password) never appears in the access log.
struct SqlParam {
    QVariant value;
    bool secret = false;

    SqlParam(const QVariant& v) : value(v) {}
    SqlParam(const QString& v) : value(v) {}
    SqlParam(const char* v) : value(QString::fromUtf8(v)) {}
    SqlParam(int v) : value(v) {}
    SqlParam(qint64 v) : value(v) {}
    SqlParam(double v) : value(v) {}
    SqlParam(const QDate& v) : value(v) {}
    SqlParam(const QDateTime& v) : value(v) {}
    static SqlParam Secret(const QVariant& v) {
        SqlParam p(v);
        p.secret = true;
        return p;
    }
};
using SqlParams = QList<SqlParam>;

namespace tarvio {

/// One list to read, named by its parts: the grid's titles and widths, then the
/// statement's fragments in the order the statement reads them, the values bound to
/// their '?', and the grid's flags. Consultar turns it into the one statement text;
/// a caller names only what it uses:
///
///     Dados().Consultar({.campos = QStringLiteral("CNPJ"), .tabela = QStringLiteral("Cad_Clientes"),
///                        .condicao = QStringLiteral("Codigo=?"), .valores = {codigo}});
struct Listagem {
    /// For a grid: the titles and the widths (twips), each split on "," and ";".
    QString titulos = {};
    QString larguras = {};
    /// The select list; for a grid, of its visible columns in their order.
    QString campos = {};
    /// The main table, with its alias where it has one ("Cad_Orcamentos tblOrc").
    QString tabela = {};
    /// The main table's alias: its Ativo is tested, and a grid's code read, through it.
    QString sigla = {};
    QString juncoes = {};
    QString condicao = {};
    QString agrupamento = {};
    QString ordem = {};
    /// Bound in order to the fragments' '?'.
    SqlParams valores = {};
    /// For a grid: the data rows it has and shows, loaded or not; 0 is as many as found.
    int linhas = 0;
    /// For a grid: no code in the hidden column 0; the fields fill columns 1 on.
    bool semCodigo = false;
    bool distintas = false;
    /// For a grid: false lays out its titles and widths and reads nothing.
    bool carregarDados = true;
    /// A check inside a save's transaction: the rows it reads (and the gap where a
    /// missing one would go) stay locked until the transaction ends, so another user
    /// cannot write between the check and the write that follows it. SQLite's write
    /// transaction already holds the whole file; SQL Server needs the table hint.
    bool travar = false;
};

/// The statement Consultar runs for `listagem` in `dialeto`'s form.
QString TextoDaListagem(const Listagem& listagem, tarvio::db::Dialect dialeto);

/// The rows one Consultar read, from the first: the caller's own, which a later
/// query does not replace. Without fields when the query failed (it was logged).
class Registros : public tarvio::db::Recordset {
public:
    Registros() = default;
    explicit Registros(tarvio::db::Recordset linhas) : tarvio::db::Recordset(std::move(linhas)) {}
    bool falhou() const { return fieldCount() == 0; }
};

} // namespace tarvio

/// The only way the screens read and write the main database. Each operation glues
/// the fragments it is given into one statement in a fixed way, runs it on the
/// shared connection and writes its access-log row. Typed values go in as literals
/// with their quotes doubled, or as bound parameters.
class clsDados {
public:
    // Connection properties, read by start-up and the settings screen.
    QVariant BDLogin() const { return m_login; }
    void setBDLogin(const QString& v) { m_login = v; }
    QVariant BDServer() const { return m_server; }
    void setBDServer(const QString& v) { m_server = v; }
    QVariant BDPassword() const { return m_password; }
    void setBDPassword(const QString& v) { m_password = v; }
    QVariant BDCaminho() const { return m_caminho; }
    void setBDCaminho(const QString& v) { m_caminho = v; }
    QVariant BDDatabase() const { return m_database; }
    void setBDDatabase(const QString& v) { m_database = v; }

    /// The rows of the list's statement, also left in Module1::gobjRegistros. The
    /// statement: "SELECT [Distinct ]campos FROM tabela [juncoes] WHERE condicao and
    /// sigla.Ativo='S' [Group By ...] [Order by ...]"; the grid's parts are not read.
    tarvio::Registros Consultar(const tarvio::Listagem& listagem);
    /// The same by position; the count of rows found, 0 on error.
    qint32 Consultar(const QString& lstrNomeTabela, const QString& lstrCampos,
                     const QString& lstrCondicao = {}, const QString& lstrInnerJoin = {},
                     const QString& lstrOrdem = {}, bool lblnMostrarMensagem = false,
                     const QString& lstrSiglaTabela = {}, const QString& lstrGroupBy = {},
                     const SqlParams& params = {});

    /// Inserts one row (values upper-cased, Ativo 'S'); sets Module1::glngUltimoCodigo.
    /// paramsValidacao are bound in the uniqueness test "campo=valor".
    bool Incluir(const QString& lstrNomeTabela, const QString& lstrCampos, const QString& lstrValores,
                 bool lblnMostrarMensagem = false, const QString& lstrValidarCampo = {},
                 const QString& lstrValorCampo = {}, const SqlParams& params = {},
                 const SqlParams& paramsValidacao = {});

    bool Alterar(const QString& lstrNomeTabela, const QString& lstrCamposValores,
                 const QString& lstrCondicao = {}, bool lblnMostrarMensagem = false,
                 const SqlParams& params = {});

    /// Marks rows inactive (Ativo 'N'); never deletes.
    bool Excluir(const QString& lstrNomeTabela, const QString& lstrCondicao = {},
                 bool lblnMostrarMensagem = false, const SqlParams& params = {});

    /// One transaction on the shared connection; false (logged) when refused. A begin
    /// refused because another program held the database past the wait is said. While
    /// it is open the operations' own messages wait: a confirm shows them all, an undo
    /// only the failures (no box is up while the transaction holds the database).
    bool IniciarTransacao();
    bool ConfirmarTransacao();
    bool DesfazerTransacao();

    /// Access-log rows that could not be written yet (the database was held by
    /// another program); they go in before the next row.
    int LogAcessoPendente() const { return int(m_logPendente.size()); }

    /// Whether the user was already told of the last statement that failed (the
    /// database held elsewhere, or the operation's own failure message): a screen that
    /// has its own failure text shows it only when not.
    bool FalhaAvisada() const { return m_falhaAvisada; }

    /// The statement text as the access log shows it: bound values written inline
    /// as literals, secret ones left out (the placeholder stays).
    static QString TextoComParametros(const QString& sql, const SqlParams& params);
    /// The statement with every joined table of the system's own (at any depth) read
    /// as live rows only: its ON condition gets "and <alias>.Ativo='S'", unless its
    /// query already tests that alias's Ativo (a caller that means removed rows says
    /// so). Derived tables and tables without Ativo are left as they are.
    static QString JuncoesComLinhasAtivas(const QString& lstrSql);
    /// The access-log statement for a statement text (quotes turned into "#").
    static QString ComandoLogAcesso(const QString& texto, const QDateTime& quando);

private:
    friend class InclusaoEmLote;
    struct LinhaLog {
        QString descricao, data, hora;
    };
    void GravarLogAcesso(const SqlParams& params);
    void RegistrarErro(const QString& erro, const QString& sub);
    /// Logs a statement that raised. `aviso` given (the operation talks to the user):
    /// the failure is said once, as the database held elsewhere when it is, else as
    /// `aviso`. Otherwise only a held database is said, once until a statement gets through.
    void Falhou(const std::exception& e, const QString& sub, const QString& aviso = {});
    void Conseguiu() {
        m_avisouBloqueio = false;
        m_falhaAvisada = false;
    }
    bool Executar(const QString& sql, const SqlParams& params, const QString& sub, const QString& aviso = {});
    void Avisar(const QString& texto, tarvio::MsgIcon icone);
    void FimDaTransacao(bool confirmada);
    qint32 UltimoCodigo(const QString& tabela, const tarvio::db::Recordset& identidade);

    QString m_login, m_server, m_password, m_caminho, m_database;
    QList<LinhaLog> m_logPendente;
    quint64 m_logConexao = 0; // the open of the connection the pending rows belong to
    bool m_avisouBloqueio = false;
    bool m_falhaAvisada = false;
    bool m_emTransacao = false;
    QList<std::pair<QString, tarvio::MsgIcon>> m_avisosDaTransacao;
};

/// The process-wide instance.
clsDados& Dados();

/// One save's transaction on the shared connection: begun when made, undone when it
/// goes out of scope unconfirmed, so every early return and exception undoes it.
/// Several statements of one save use it instead of their own begin, commit and undo.
class TransacaoDeGravacao {
public:
    TransacaoDeGravacao() : m_aberta(Dados().IniciarTransacao()) {}
    ~TransacaoDeGravacao() { desfazer(); }
    TransacaoDeGravacao(const TransacaoDeGravacao&) = delete;
    TransacaoDeGravacao& operator=(const TransacaoDeGravacao&) = delete;

    bool iniciada() const { return m_aberta || m_confirmada; }
    /// Keeps what was written; a refused commit is undone at once. False when the
    /// transaction never began or the commit was refused.
    bool confirmar() {
        if (m_aberta) {
            m_confirmada = Dados().ConfirmarTransacao();
            desfazer();
        }
        return m_confirmada;
    }
    /// Undoes it now, so that what the user is told comes after the undo.
    void desfazer() {
        if (m_aberta && !m_confirmada)
            Dados().DesfazerTransacao();
        m_aberta = false;
    }

private:
    bool m_aberta;
    bool m_confirmada = false;
};

/// Many rows into one table through one prepared insert, values upper-cased and
/// Ativo 'S' as Incluir writes them: for a load inside one transaction. The access
/// log gets one row for the whole load when it ends, with the count of rows written.
class InclusaoEmLote {
public:
    /// `colunas` values a row, in the order of `lstrCampos`.
    InclusaoEmLote(const QString& lstrNomeTabela, const QString& lstrCampos, int colunas);
    ~InclusaoEmLote();
    InclusaoEmLote(const InclusaoEmLote&) = delete;
    InclusaoEmLote& operator=(const InclusaoEmLote&) = delete;

    /// False (logged) when the statement could not be prepared.
    bool Preparada() const { return bool(m_comando); }
    /// One row; false (logged) when the database refuses it.
    bool Incluir(const SqlParams& params);
    /// The same for a row of many: its texts are upper-cased where they are.
    bool Incluir(QVariantList& valores);
    int Incluidas() const { return m_incluidas; }

private:
    QString m_sql;
    std::unique_ptr<tarvio::db::PreparedStatement> m_comando;
    int m_incluidas = 0;
};
