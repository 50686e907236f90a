// What the keyboard and a screen reader need of every screen of the program, over
// all of them at once: a grid that acts on a double-click or a click takes Enter
// on its row, every operation button is named by its tooltip and takes Enter, and
// every masked box starts typing at its first empty position.
#include "support_session.h"

#include "app/TelasRegistradas.h"
#include "finance/frmFinConciliacaoFrete.h"
#include "finance/frmFinLancamentoFrete.h"
#include "logistics/frmMovExpedicaoFrete.h"
#include "logistics/frmMovRomaneioEmbarque.h"
#include "prospecting/FrmCadPromocao.h"
#include "prospecting/frmCadAgenda.h"
#include "prospecting/frmCadAgendaPesquisa.h"
#include "prospecting/frmCadConcorrentes.h"
#include "prospecting/frmCadConcorrentesPesquisa.h"
#include "prospecting/frmCadPromocaoPesquisa.h"
#include "prospecting/frmMovProspeccao.h"
#include "prospecting/frmMovProspeccaoCliente.h"
#include "prospecting/frmMovProspeccaoPesquisa.h"
#include "prospecting/frmMovProspeccaoProdutos.h"
#include "registers/frmCadEmpresa.h"
#include "registers/frmCadEmpresaPesquisa.h"
#include "registers/frmCadFeriados.h"
#include "registers/frmCadFeriadosPesquisa.h"
#include "registers/frmCadImportador.h"
#include "registers/frmCadStatusSAC.h"
#include "registers/frmCadStatusSACPesquisa.h"
#include "sales/frmMovAgenda.h"
#include "sales/frmMovNegociacoes.h"
#include "sales/frmMovNegociacoesDetalhes.h"
#include "sales/frmMovOrcamentos.h"
#include "sales/frmMovOrcamentosDetalhes.h"
#include "sales/frmMovOrcamentosGeral.h"
#include "sales/frmMovOrcamentosRetorno.h"
#include "sales/frmMovPosVendas.h"
#include "service/frmSACAndamento.h"
#include "service/frmSACNovoChamado.h"
#include "service/frmSACRelacao.h"
#include "session/frmCadLogin.h"
#include "session/frmCadLoginPesquisa.h"
#include "session/frmPrincipal.h"
#include "ui/Grid.h"
#include "ui/ImageButton.h"
#include "ui/OperationsFrame.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

using tarvio::ui::Grid;
using tarvio::ui::ScreenRegistry;

namespace {

/// How many connections a signal of an object has (QObject keeps it to itself).
struct Ligacoes : QObject {
    // QObject::receivers is protected, but naming it through the derived class is allowed and
    // yields a pointer to a QObject member, which can then be called on an object of another
    // class. The signal must be passed through SIGNAL(), the form receivers expects.
    static int de(const QObject* objeto, const char* sinal) {
        int (QObject::*receptores)(const char*) const = &Ligacoes::receivers;
        return (objeto->*receptores)(sinal);
    }
};

/// Sees whether a key reached a control (the screen lets go of keys it does not take).
class Chegada : public QObject {
public:
    // Returning false lets the event go on to the control, so watching does not change what the
    // key does. Releases are not recorded, which makes one keyClick one entry.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            teclas << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
    QList<int> teclas;
};

// The name labels failures; the screen itself is not created until abrir is called.
struct Tela {
    const char* nome;
    std::function<QWidget*()> abrir;
};

// The cast gives the lambdas one return type, so screens of different classes fit in the same
// list.
template <class T> Tela tela(const char* nome) {
    return {nome, [] { return static_cast<QWidget*>(ScreenRegistry::open<T>()); }};
}

// A screen added here goes through every test below. The list is built on the first call and holds
// only names and functions, so it keeps no widget alive between tests.
const QList<Tela>& todas() {
    static const QList<Tela> t = {
        tela<frmMovOrcamentos>("frmMovOrcamentos"),
        tela<frmMovOrcamentosGeral>("frmMovOrcamentosGeral"),
        tela<frmMovOrcamentosDetalhes>("frmMovOrcamentosDetalhes"),
        tela<frmMovOrcamentosRetorno>("frmMovOrcamentosRetorno"),
        tela<frmMovNegociacoes>("frmMovNegociacoes"),
        tela<frmMovNegociacoesDetalhes>("frmMovNegociacoesDetalhes"),
        tela<frmMovPosVendas>("frmMovPosVendas"),
        tela<frmMovAgenda>("frmMovAgenda"),
        tela<frmMovProspeccao>("frmMovProspeccao"),
        tela<frmMovProspeccaoPesquisa>("frmMovProspeccaoPesquisa"),
        tela<frmMovProspeccaoProdutos>("frmMovProspeccaoProdutos"),
        tela<frmMovProspeccaoCliente>("frmMovProspeccaoCliente"),
        tela<frmCadAgenda>("frmCadAgenda"),
        tela<frmCadAgendaPesquisa>("frmCadAgendaPesquisa"),
        tela<FrmCadPromocao>("FrmCadPromocao"),
        tela<frmCadPromocaoPesquisa>("frmCadPromocaoPesquisa"),
        tela<frmCadEmpresa>("frmCadEmpresa"),
        tela<frmCadEmpresaPesquisa>("frmCadEmpresaPesquisa"),
        tela<frmCadConcorrentes>("frmCadConcorrentes"),
        tela<frmCadConcorrentesPesquisa>("frmCadConcorrentesPesquisa"),
        tela<frmCadStatusSAC>("frmCadStatusSAC"),
        tela<frmCadStatusSACPesquisa>("frmCadStatusSACPesquisa"),
        tela<frmCadFeriados>("frmCadFeriados"),
        tela<frmCadFeriadosPesquisa>("frmCadFeriadosPesquisa"),
        tela<frmCadLogin>("frmCadLogin"),
        tela<frmCadLoginPesquisa>("frmCadLoginPesquisa"),
        tela<frmCadImportador>("frmCadImportador"),
        tela<frmMovExpedicaoFrete>("frmMovExpedicaoFrete"),
        tela<frmMovRomaneioEmbarque>("frmMovRomaneioEmbarque"),
        tela<frmFinLancamentoFrete>("frmFinLancamentoFrete"),
        tela<frmFinConciliacaoFrete>("frmFinConciliacaoFrete"),
        tela<frmSACNovoChamado>("frmSACNovoChamado"),
        tela<frmSACAndamento>("frmSACAndamento"),
        tela<frmSACRelacao>("frmSACRelacao"),
    };
    return t;
}

class TecladoDasTelasTest : public tarvio::test::DemoSessionTest {
protected:
    // The main window must be the active one before a test starts: QApplication::focusWidget()
    // reports a widget only in an active window, and the button test depends on it.
    void SetUp() override {
        DemoSessionTest::SetUp();
        RegistrarTelas();
        principal = entrar("ADMIN", "1234");
        ASSERT_NE(principal, nullptr);
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
    }
    // The open screens are closed and their pending events handled before the registrations and
    // windows go. The base class comes last, since it was set up first.
    void TearDown() override {
        ScreenRegistry::closeAll();
        QApplication::processEvents();
        frmPrincipal::RemoverTelas();
        tarvio::test::fecharJanelas();
        DemoSessionTest::TearDown();
    }
    // Each screen open alone, shown maximised as the menu opens it.
    void paraCada(const std::function<void(const char*, QWidget*)>& verificar) {
        // A screen that does not open ends the whole walk, because ASSERT returns from this
        // function. An ASSERT inside verificar returns only from that lambda, so the walk goes on
        // with the next screen.
        for (const Tela& t : todas()) {
            SCOPED_TRACE(t.nome);
            ScreenRegistry::closeAll();
            QApplication::processEvents();
            QWidget* w = t.abrir();
            QApplication::processEvents();
            ASSERT_NE(w, nullptr);
            // The parent is the window that frames the screen; while that is minimised the screen
            // is not visible, and the checks that need visible controls would skip everything in
            // it.
            if (auto* sub = w->parentWidget(); sub && !w->isVisible()) {
                // A screen that opens minimised comes up as Enter brings it.
                sub->showMaximized();
                QApplication::processEvents();
            }
            verificar(t.nome, w);
        }
    }
    frmPrincipal* principal = nullptr;
};

TEST_F(TecladoDasTelasTest, EveryGridThatActsOnADoubleClickOrAClickTakesEnterOnItsRow) {
    int comAcao = 0;
    paraCada([&](const char*, QWidget* w) {
        for (Grid* g : w->findChildren<Grid*>()) {
            // The grid's own connections: the view's click and double-click become its signals.
            const bool age = Ligacoes::de(g, SIGNAL(dataRowDoubleClicked(int))) > 0 ||
                             Ligacoes::de(g, SIGNAL(dataRowClicked(int))) > 0 ||
                             Ligacoes::de(g, SIGNAL(doubleClicked(QModelIndex))) > 1 ||
                             Ligacoes::de(g, SIGNAL(clicked(QModelIndex))) > 1;
            // The thresholds differ because one connection to each of the view's signals belongs
            // to the grid itself. A grid nobody listens to counts 1 for doubleClicked and is
            // skipped; a screen connecting to it directly makes 2.
            if (!age)
                continue;
            ++comAcao;
            // Enter is not pressed here; the grid is asked whether it chooses rows by key, which
            // avoids running each screen's action.
            EXPECT_TRUE(g->choosesRows()) << g->objectName().toStdString() << " acts on the mouse only";
        }
    });
    // Without a minimum the test would pass if the search found no grids or no connections were
    // counted. The same holds for the minimums at the end of the next two tests.
    EXPECT_GE(comAcao, 20) << "the table reaches the grids";
}

TEST_F(TecladoDasTelasTest, EveryOperationButtonIsNamedByItsTooltipAndTakesEnter) {
    int botoes = 0;
    paraCada([&](const char*, QWidget* w) {
        for (auto* frame : w->findChildren<tarvio::ui::OperationsFrame*>()) {
            for (QToolButton* b : frame->findChildren<QToolButton*>()) {
                SCOPED_TRACE(b->objectName().toStdString());
                // Counted before the visibility check, so hidden and disabled buttons are included
                // in the total and have their names checked as well.
                ++botoes;
                auto* imagem = qobject_cast<tarvio::ui::ImageButton*>(b);
                ASSERT_NE(imagem, nullptr) << "an image button";
                // Needed beside the next comparison, which two empty texts would satisfy.
                EXPECT_FALSE(b->toolTip().isEmpty());
                EXPECT_EQ(b->accessibleName(), b->toolTip());
                // A hidden or disabled button cannot take the focus, so only the key part is
                // skipped for it.
                if (!b->isVisible() || !b->isEnabled())
                    continue;
                b->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), b);
                // The key reaches the button, past the screen's own Enter; its action
                // stays out of the way.
                Chegada chegada;
                b->installEventFilter(&chegada);
                int cliques = 0;
                const auto conexao = QObject::connect(b, &QToolButton::pressed, [&] { ++cliques; });
                // Blocks the button's signals until the end of this round, so the key press starts
                // no operation of the screen. Event filters are not signals, so chegada still sees
                // the key.
                const QSignalBlocker semAcao(b);
                QTest::keyClick(b, Qt::Key_Return);
                b->removeEventFilter(&chegada);
                QObject::disconnect(conexao);
                // Exactly one Return must have arrived; an empty list means that something took
                // the key before the button.
                EXPECT_EQ(chegada.teclas, QList<int>{Qt::Key_Return});
            }
        }
    });
    EXPECT_GE(botoes, 80);
}

TEST_F(TecladoDasTelasTest, EveryMaskedBoxStartsTypingAtItsFirstEmptyPosition) {
    int caixas = 0;
    paraCada([&](const char*, QWidget* w) {
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            // Boxes that cannot be typed into are left out, as are those without a mask, where the
            // cursor may rightly land anywhere.
            if (e->inputMask().isEmpty() || !e->isVisible() || !e->isEnabled() || e->isReadOnly())
                continue;
            SCOPED_TRACE(e->objectName().toStdString());
            ++caixas;
            // Emptying the box makes position 0 its first empty one. Dropping the focus makes the
            // click below enter the box anew.
            e->clear();
            e->clearFocus();
            // The click lands three quarters of the way across, well past the first position, so
            // the cursor reaches 0 only if the box moves it there.
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() * 3 / 4, e->height() / 2));
            EXPECT_EQ(e->cursorPosition(), 0) << "clicked";
            e->clearFocus();
            e->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(e->cursorPosition(), 0) << "reached by Tab";
            // Only the eight digits are typed; the mask supplies the slashes, turning 05012027
            // into 05/01/2027. The expected text is the same for every box, so a visible, editable
            // box with another kind of mask would fail here.
            QTest::keyClicks(e, QStringLiteral("05012027"));
            EXPECT_EQ(e->text(), QStringLiteral("05/01/2027"));
            // Emptied again so that the typed date does not stay behind when the focus moves on or
            // the screen closes.
            e->clear();
        }
    });
    EXPECT_GE(caixas, 10);
}

} // namespace
