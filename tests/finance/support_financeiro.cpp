/*
 * Prepares finance tests by signing in a user and installing a fixed dialog, and double-clicks
 * grid cells with simulated mouse events.
 */
#include "support_financeiro.h"

#include "core/Module1.h"
#include "ui/Grid.h"

#include <QTest>

namespace tarvio::test::frete {

void FinanceiroTest::SetUp() {
    FreteTest::SetUp();
    entrar(QStringLiteral("FINANCEIRO"), QStringLiteral("Financeiro"));
    dialogo = std::make_shared<DialogoFixo>();
    tarvio::test::instalar(dialogo);
}

void FinanceiroTest::entrar(const QString& login, const QString& nivel) {
    Module1::gstrCodigoUsuario = valor("select Codigo from Cad_Login where Login=?", {login}).toString();
    Module1::gstrNivelUsuario = nivel;
}

void duploCliqueNaColuna(tarvio::ui::Grid* grade, int linha, int coluna) {
    // Rows count from 1 and columns from 0, so linha 1 is model row 0.
    const QModelIndex i = grade->model()->index(linha - 1, coluna);
    grade->window()->show();
    // The cell must be scrolled into view and events processed before visualRect() gives a point
    // that can be clicked.
    grade->scrollTo(i);
    processar();
    const QPoint p = grade->visualRect(i).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, p);
}

} // namespace tarvio::test::frete
