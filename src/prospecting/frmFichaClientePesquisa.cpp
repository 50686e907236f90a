/*
 * Sets up the client search by handing the SearchScreen base one block of settings: the columns of
 * Cad_Clientes, the combined text that is searched, the condition that limits the user's rows and
 * what a pick does. A picked row's code goes to frmFichaCliente::Abrir, which opens the client's
 * file or refuses it.
 */
#include "prospecting/frmFichaClientePesquisa.h"

#include "core/FichaCliente.h"
#include "core/Module1.h"
#include "prospecting/frmFichaCliente.h"

namespace {

// One text holding every way the client is looked for: code, both names, the CNPJ
// as stored and by its digits alone.
const QString kProcura =
    QStringLiteral("(cast(tblCli.Codigo as varchar(20)) + ' ' + isnull(tblCli.Cliente_Nome,'') + ' ' + "
                   "isnull(tblCli.NomeFantasia,'') + ' ' + isnull(tblCli.CNPJ,'') + ' ' + "
                   "replace(replace(replace(replace(isnull(tblCli.CNPJ,''),'.',''),'/',''),'-',''),' ',''))");

// Gives the SQL condition that limits the list by the user's level; an empty text sets no limit.
// The settings receive the function itself, not a text worked out beforehand.
QString clientesVisiveis() {
    const QString nivel = Module1::gstrNivelUsuario.trimmed();
    if (tarvio::ficha::veTodosOsClientes(nivel))
        return {};
    // A seller sees only the clients under their own code: code 12 gives
    // tblCli.Codigo_Vendedor=12.
    if (nivel == QLatin1String("Vendedor") && Module1::glngCodigoVendedor > 0)
        return QStringLiteral("tblCli.Codigo_Vendedor=") + QString::number(Module1::glngCodigoVendedor);
    // Never true, so an unknown level, or a seller without a positive code, finds no client at
    // all.
    return QStringLiteral("1=0");
}

} // namespace

frmFichaClientePesquisa::frmFichaClientePesquisa(QWidget* parent)
    : SearchScreen({.searchCaption = QStringLiteral("Código, Razão Social, Nome Fantasia ou CNPJ:"),
                    .list = {.titulos = QStringLiteral(
                                 "Código, Razão Social, Nome Fantasia, CNPJ, Cidade, UF, Vendedor"),
                             .larguras = QStringLiteral("900, 4200, 2600, 2000, 2000, 500, 1800"),
                             .campos = QStringLiteral(
                                 "tblCli.Codigo, tblCli.Cliente_Nome, tblCli.NomeFantasia, tblCli.CNPJ, "
                                 "tblCli.Cliente_Cidade, tblCli.Cliente_Estado, tblCli.Cliente_Vendedor"),
                             .tabela = QStringLiteral("Cad_Clientes tblCli"),
                             .sigla = QStringLiteral("tblCli"),
                             .ordem = QStringLiteral("tblCli.Cliente_Nome")},
                    .likeColumn = kProcura,
                    .fixedCondition = clientesVisiveis,
                    .openRegister = {},
                    .pick = [](qint32 codigo) { frmFichaCliente::Abrir(codigo); }},
                   parent) {
    setObjectName(QStringLiteral("frmFichaClientePesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa de Clientes"));
}
