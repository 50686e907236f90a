#include "registers/frmCadEmpresaPesquisa.h"

#include "registers/frmCadEmpresa.h"

// The group has a handful of companies: the list shows them all, whatever is typed.
frmCadEmpresaPesquisa::frmCadEmpresaPesquisa(QWidget* parent)
    : SearchScreen({.searchCaption = QStringLiteral("Nome/Razão Social:"),
                    .titles = QStringLiteral("Nome/Razao Social, CNPJ"),
                    .widths = QStringLiteral("5700, 1600"),
                    .alias = QStringLiteral("tblEmp"),
                    .table = QStringLiteral("Cad_Empresa tblEmp"),
                    .fields = QStringLiteral("tblEmp.Empresa, tblEmp.CNPJ"),
                    .join = {},
                    .order = QStringLiteral("Empresa"),
                    .likeColumn = {},
                    .fixedCondition = {},
                    .openRegister = [] { return tarvio::ui::ScreenRegistry::open<frmCadEmpresa>(); }},
                   parent) {
    setObjectName(QStringLiteral("frmCadEmpresaPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
}
