#include "registers/frmCadStatusSACPesquisa.h"

#include "registers/frmCadStatusSAC.h"

frmCadStatusSACPesquisa::frmCadStatusSACPesquisa(QWidget* parent)
    : SearchScreen({.searchCaption = QStringLiteral("Status dp SAC:"),
                    .titles = QStringLiteral("Status SAC"),
                    .widths = QStringLiteral("9000"),
                    .alias = QStringLiteral("tblStatus"),
                    .table = QStringLiteral("Cad_StatusSAC tblStatus"),
                    .fields = QStringLiteral("tblStatus.StatusSAC"),
                    .join = {},
                    .order = QStringLiteral("StatusSAC"),
                    .likeColumn = QStringLiteral("statusSAC"),
                    .fixedCondition = {},
                    .openRegister = [] { return tarvio::ui::ScreenRegistry::open<frmCadStatusSAC>(); }},
                   parent) {
    setObjectName(QStringLiteral("frmCadStatusSACPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa de Status de SAC"));
}
