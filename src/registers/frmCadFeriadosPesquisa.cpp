#include "registers/frmCadFeriadosPesquisa.h"

#include "registers/frmCadFeriados.h"

frmCadFeriadosPesquisa::frmCadFeriadosPesquisa(QWidget* parent)
    : SearchScreen({.searchCaption = QStringLiteral("Descrição:"),
                    .titles = QStringLiteral("Data, Descrição"),
                    .widths = QStringLiteral("1500, 9000"),
                    .alias = QStringLiteral("tblFer"),
                    .table = QStringLiteral("Cad_Feriados tblFer"),
                    .fields = QStringLiteral("convert(varchar,tblFer.Data,103), tblFer.Descricao"),
                    .join = {},
                    .order = QStringLiteral("tblFer.Data"),
                    .likeColumn = QStringLiteral("tblFer.Descricao"),
                    .fixedCondition = {},
                    .openRegister = [] { return tarvio::ui::ScreenRegistry::open<frmCadFeriados>(); }},
                   parent) {
    setObjectName(QStringLiteral("frmCadFeriadosPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa de Feriados"));
}
