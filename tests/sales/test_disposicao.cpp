// The outcome screen laid out as the program shows it on a 1366x768 display: in
// the program's look, maximised in the main window's area (what the title bar,
// menu, toolbar and status bar leave of the display). Every grid it shows has room
// for its titles and one whole row, whatever frames the choices open.
#include "support/WidgetSupport.h"
#include "support_detalhes.h"

#include "sales/frmMovOrcamentosDetalhes.h"
#include "ui/Grid.h"
#include "ui/Screen.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace tarvio::test::detalhes;
using tarvio::ui::Grid;
using tarvio::ui::ScreenRegistry;

namespace {

// The main window's area on a 1366x768 display under a window manager, a few
// pixels short of what was measured so small differences of fonts still fit.
const QSize kArea(1366, 632);

class DisposicaoTest : public DetalhesTest {
protected:
    void SetUp() override {
        DetalhesTest::SetUp();
        tarvio::ui::theme::apply(*qApp);
        m_area.resize(kArea);
        m_area.show();
        tarvio::test::usarArea(&m_area);
    }
    void TearDown() override {
        ScreenRegistry::closeAll();
        processar();
        tarvio::test::usarArea(nullptr);
        DetalhesTest::TearDown();
    }
    QMdiArea m_area;
};

/// Why the grid does not show its titles and a whole first row; empty when it does.
std::string semEspaco(const Grid* g) {
    if (g->horizontalHeader()->isHidden() || g->horizontalHeader()->height() < 10)
        return "no room for the titles";
    if (g->rows() < 2)
        return "no data row";
    const int topo = g->rowViewportPosition(0);
    if (topo < 0 || topo + g->rowHeight(0) > g->viewport()->height())
        return "the first row is cut: " + std::to_string(g->viewport()->height()) + " of " +
               std::to_string(g->rowHeight(0)) + " pixels";
    return {};
}

TEST_F(DisposicaoTest, EveryGridShowsItsTitlesAndAWholeRowWhateverFramesAreOpen) {
    struct Caso {
        const char* nome;
        QStringList opcoes;
        QStringList grades;
    };
    const Caso casos[] = {
        {"items only", {}, {"Grade"}},
        {"price", {"optRecebeuSim", "optVendaDireta", "optFracassou", "optPreco"}, {"Grade", "gradePreco"}},
        {"stock",
         {"optRecebeuSim", "optVendaDireta", "optFracassou", "optSemEstoque"},
         {"Grade", "gradeEstoque"}},
        {"proposal", {"optRecebeuSim", "optVendaDireta", "optNegociarValores"}, {"Grade", "GradeValores"}},
        {"tender", {"optRecebeuSim", "optLicitacao"}, {"Grade"}},
        {"stock dates", {"optRecebeuSim", "optEstoque"}, {"Grade"}},
    };
    const int orc = orcamentoAberto(2);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* tela = abrir(orc);
        for (const QString& o : c.opcoes)
            tela->findChild<QRadioButton*>(o)->click();
        processar();
        ASSERT_EQ(tela->parentWidget()->size(), m_area.viewport()->size()) << "maximised";
        for (const QString& nome : c.grades) {
            auto* g = tela->findChild<Grid*>(nome);
            ASSERT_TRUE(g && g->isVisible()) << nome.toStdString();
            EXPECT_EQ(semEspaco(g), "") << nome.toStdString();
        }
        EXPECT_LE(tela->mapTo(&m_area, QPoint(0, tela->height())).y(), m_area.height())
            << "the status bar is in sight";
        ScreenRegistry::closeAll();
        processar();
    }
}

} // namespace
