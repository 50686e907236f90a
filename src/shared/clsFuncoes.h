#pragma once

#include <QString>
#include <QVariant>

class QWidget;
struct EntradaCotacaoPDF;

/// The system's toolbox: one instance for the whole run, reached through Funcoes().
/// It is a facade; each member hands the work to the class that owns it.
class clsFuncoes {
public:
    clsFuncoes(const clsFuncoes&) = delete;
    clsFuncoes& operator=(const clsFuncoes&) = delete;

    // Error log and formatters.
    void trataerro(const QString& lstrErro, const QString& lstrSub, const QString& lstrJanela);
    QString FormataData(const QString& sData, int Formato);
    QString FormataMoeda(const QVariant& lstrValor);
    QString TrataTexto(const QString& lstrTexto, bool lblnConverter);

    // Screen-wide routines.
    bool LimpaCampos(QWidget* lobjForm);
    bool ValidaCampos(QWidget* lobjForm);

    // The schema self-upgrade run at start-up.
    void AjustesDatabase();

    // Members owned by other subsystems come here, each one line that delegates:
    // the scrambler (Criptografar, Descriptografar), the menu permissions
    // (ValidaMenus), the documents (GeraPDF) and the imports (ImportaXMLTRANSP,
    // ImportarXLS).

    // The password scrambler, with the installation's key; empty (0) on error.
    QVariant Criptografar(const QString& pTexto);
    QVariant Descriptografar(const QString& pTexto);
    qint32 NumericPassword(const QString& chave);
    // Shows a seller only the menu items granted to them.
    void ValidaMenus(QWidget* lobjForm);
    // The quotation document of the item rows in Module1::gobjRegistros, from its
    // current row on. The salesperson stored here signs it unless the entry names one.
    // Failures only reach the error log. The document's path; empty when none was written.
    QString GeraPDF(const QString& pstrNumeroCotacao, const QString& pstrMes, const QString& pstrNomeFantasia,
                    const EntradaCotacaoPDF& entrada);

    // Stored values: set and read, nothing more.
    const QString& NomeVendedor() const { return m_NomeVendedor; }
    void setNomeVendedor(const QString& valor) { m_NomeVendedor = valor; }
    const QString& EmailVendedor() const { return m_EmailVendedor; }
    void setEmailVendedor(const QString& valor) { m_EmailVendedor = valor; }
    const QString& TelefoneVendedor() const { return m_TelefoneVendedor; }
    void setTelefoneVendedor(const QString& valor) { m_TelefoneVendedor = valor; }
    const QString& PermitePesquisa() const { return m_PermitePesquisa; }
    void setPermitePesquisa(const QString& valor) { m_PermitePesquisa = valor; }
    const QString& PermiteFator() const { return m_PermiteFator; }
    void setPermiteFator(const QString& valor) { m_PermiteFator = valor; }
    const QString& CEPEndereco() const { return m_CEPEndereco; }
    void setCEPEndereco(const QString& valor) { m_CEPEndereco = valor; }
    const QString& CEPCidade() const { return m_CEPCidade; }
    void setCEPCidade(const QString& valor) { m_CEPCidade = valor; }
    const QString& CEPEstado() const { return m_CEPEstado; }
    void setCEPEstado(const QString& valor) { m_CEPEstado = valor; }
    const QString& CEPBairro() const { return m_CEPBairro; }
    void setCEPBairro(const QString& valor) { m_CEPBairro = valor; }
    /// Forgets every stored value, as when no one has logged in yet.
    void LimparSessao();

private:
    clsFuncoes() = default;
    friend clsFuncoes& Funcoes();

    QString m_NomeVendedor;
    QString m_EmailVendedor;
    QString m_TelefoneVendedor;
    QString m_PermitePesquisa;
    QString m_PermiteFator;
    QString m_CEPEndereco;
    QString m_CEPCidade;
    QString m_CEPEstado;
    QString m_CEPBairro;
};

/// The process-wide toolbox.
clsFuncoes& Funcoes();
