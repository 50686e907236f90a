#pragma once

#include "core/db/Connection.h"
#include "core/db/Recordset.h"

#include <QString>
#include <functional>
#include <memory>

/// The process-wide state and the start-up of the program.
class Module1 {
public:
    /// The one connection to the main database; every statement runs on it.
    static inline std::unique_ptr<tarvio::db::Connection> gobjConexao =
        std::make_unique<tarvio::db::Connection>();
    /// The connection to the local configuration file.
    static inline std::unique_ptr<tarvio::db::Connection> gobjConexaoLocal =
        std::make_unique<tarvio::db::Connection>();
    /// The shared result set that every Consultar replaces. Callers read the rows
    /// Consultar returns instead, which no later query replaces.
    static inline tarvio::db::Recordset gobjRegistros;
    static inline QString gstrSQL;
    static inline qint32 glngUltimoCodigo = 0;

    // Session, filled at login.
    static inline QString gstrCodigoUsuario;
    static inline qint32 glngCodigoVendedor = 0;
    static inline QString gstrNivelUsuario;

    // Folder settings of the local configuration.
    static inline QString gstrCaminhoPDF;
    static inline QString gstrCaminhoIMG;
    static inline QString gstrCaminhoAcrobat;

    /// The firm's own data (Cad_DadosEmpresa), for documents.
    struct DadosEmpresa {
        QString RazaoSocial, CNPJ, IE, Endereco, Bairro, Cidade, CEP, Site, Email, Telefone1, Telefone2,
            Telefone3, Fax;
    };
    static inline DadosEmpresa gDadosEmpresa;

    /// The prefix of the Jet connection strings; the path follows it.
    static inline const QString kJetPrefix =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0; User ID=;Password=;Data Source=");

    /// Later steps of the start-up, filled by the parts of the program that own them:
    /// the schema self-upgrade (the built-in one when empty), the splash screen, and
    /// the connection settings screen that a failure leads to.
    struct EtapasInicio {
        std::function<void()> ajustesDatabase;
        std::function<void()> mostrarInicial;
        std::function<void()> mostrarConexao;
    };
    static inline EtapasInicio etapas;

    /// The program's entry routine: configuration, connection, upgrade, splash. A main
    /// database that cannot be written is said and ends the program.
    static void IniciarSistema();
    /// True when the open main database accepts no writes (a read-only file, a
    /// database set read-only on the server).
    static bool BancoSomenteLeitura();
    /// Opens gobjConexaoLocal on the local configuration file; false on any error.
    static bool AbrirConfiguracaoLocal();

    /// "Connect.ado.mdb" beside the program, as the program names it.
    static QString CaminhoConfiguracao();
    /// "dados.mdb" in the folder "mdb" beside the program's folder.
    static QString CaminhoDadosAccess();
    /// The ODBC string of the Oracle kind, every value quoted so that it stays one value.
    static QString StringConexaoOracle(const QString& login, const QString& senha, const QString& servidor);

    // The ten steps of the ERP import; each lets the screen repaint, then runs its
    // statements in order. A failed statement is logged and the step goes on; a copy
    // that is emptied and refilled keeps its previous rows when the refill fails.
    static void ImportarClientes();
    static void ImportarOrcamentos();
    static void ImportarOrcamentoItens();
    static void ImportarPedidos();
    static void ImportarPedidoItens();
    static void ImportarProdutos();
    static void ImportarTransportadoras();
    static void ImportarVendedores();
    static void ImportarNotaItens();
    static void ImportarNotas();
    /// The ten steps above, in the order of the import screen.
    static void ImportarTudo();

    /// Back to the state of a fresh process (tests).
    static void reset();

private:
    static void AbrirConexaoConfigurada();
    static void ExecutarImportacao(const char* etapa, std::initializer_list<const char*> statements);
    static void ExecutarRecarga(const char* etapa, const char* esvaziar, const char* preencher);
};
