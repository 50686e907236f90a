// The value boxes of the item grids: the client's proposal and the informed price on
// the outcome screen, the supervisor's counter-proposal on the answer. What a row
// without a value shows, how the box starts, and which typed forms are numbers.
#include "support_negociacoes.h"

#include "core/Formatters.h"
#include "sales/frmMovNegociacoesDetalhes.h"
#include "sales/frmMovOrcamentosDetalhes.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>

using tarvio::test::messages;
using tarvio::test::agenda::processar;
using tarvio::ui::Grid;
using tarvio::ui::ScreenRegistry;
using namespace tarvio::test::negociacoes;

namespace {

class ValoresTest : public NegociacaoTest {
protected:
    /// One value box: the screen it is on, opened on a fresh quotation of two items
    /// with the frame of the box shown, and where the value goes.
    struct Caixa {
        const char* nome;
        std::function<QWidget*(ValoresTest*)> abrir;
        const char* grade;
        int coluna; // of the value in the grid
        const char* caixa;
        const char* ok;
        const char* campo; // of the item row
        const char* recusa;
        bool comoDigitado; // the grid shows the text typed, not the value stored
    };

    static QList<Caixa> caixas() {
        return {
            {"proposal", [](ValoresTest* t) { return t->abrirResultado(false); }, "GradeValores", 5,
             "txtProposta", "btnOk", "Valor_Proposta", "Valor Inválido!", true},
            {"informed price", [](ValoresTest* t) { return t->abrirResultado(true); }, "gradePreco", 4,
             "txtpreco", "btnOkPreco", "Valor_Proposta", "Valor Inválido!", true},
            {"counter-proposal",
             [](ValoresTest* t) {
                 t->m_orc = t->orcamentoNegociado(2, QStringLiteral("S"));
                 auto* tela = ScreenRegistry::open<frmMovNegociacoesDetalhes>();
                 tela->PesquisarDados(t->m_orc);
                 return tela;
             },
             "Grade", 6, "txtContraProposta", "btnOk", "Valor_ContraProposta", "Valor inválido!", false},
        };
    }

    /// The outcome screen on a quotation whose second item has no proposal yet, with
    /// the proposal frame or (porPreco) the price frame of a failed sale shown.
    QWidget* abrirResultado(bool porPreco) {
        m_orc = orcamentoNegociado(1, QStringLiteral("A"));
        executar(
            "update Cad_OrcamentoItens set Valor_Proposta=null where Codigo_Orcamento=? and rowid=(select "
            "max(rowid) from Cad_OrcamentoItens where Codigo_Orcamento=?)",
            {m_orc, m_orc});
        auto* tela = ScreenRegistry::open<frmMovOrcamentosDetalhes>();
        tela->PesquisarDados(m_orc);
        if (porPreco) {
            for (const char* opcao : {"optVendaDireta", "optFracassou", "optPreco"})
                tela->findChild<QRadioButton*>(opcao)->click();
        }
        return tela;
    }

    /// The field of the item on that grid row (1: the first item).
    QVariant doItem(const char* campo, int linha) {
        return valor(QStringLiteral("select %1 from Cad_OrcamentoItens where Codigo_Orcamento=? order by "
                                    "Codigo, rowid limit 1 offset ?")
                         .arg(QLatin1String(campo)),
                     {m_orc, linha - 1});
    }

    int m_orc = 0;
};

QLineEdit* caixa(QWidget* tela, const char* nome) {
    auto* c = tela->findChild<QLineEdit*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

TEST_F(ValoresTest, AnItemWithoutAValueShowsNothingAndTypingReplacesWhatTheBoxShows) {
    for (const Caixa& c : caixas()) {
        SCOPED_TRACE(c.nome);
        QWidget* tela = c.abrir(this);
        auto* grade = tela->findChild<Grid*>(c.grade);
        ASSERT_EQ(grade->rows(), 3);
        focar(grade);
        ASSERT_TRUE(doItem(c.campo, 2).isNull());
        EXPECT_EQ(grade->textMatrix(2, c.coluna), "");

        QLineEdit* valor = caixa(tela, c.caixa);
        duploClique(grade, 2);
        EXPECT_EQ(QApplication::focusWidget(), valor);
        QTest::keyClicks(valor, "7200,50");
        QTest::keyClick(valor, Qt::Key_Return); // Enter in the box is its Ok
        EXPECT_EQ(messages().texts(), QStringList{});
        EXPECT_DOUBLE_EQ(doItem(c.campo, 2).toDouble(), 7200.5);
        EXPECT_EQ(grade->textMatrix(2, c.coluna), c.comoDigitado ? "7200,50" : "7200,5");

        // A row that has a value: what is typed takes its place.
        duploClique(grade, 2);
        QTest::keyClicks(valor, "8000");
        QTest::keyClick(valor, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(doItem(c.campo, 2).toDouble(), 8000.0);
        EXPECT_EQ(grade->textMatrix(2, c.coluna), "8000");
        ScreenRegistry::closeAll();
        processar();
    }
}

TEST_F(ValoresTest, ValuesTypedInTheBrazilianFormsAreNumbersAndOthersAreRefused) {
    struct Forma {
        const char* digitado;
        double numero; // < 0: refused
    };
    const Forma formas[] = {
        {"95.000,00", 95000.0},
        {"95000,00", 95000.0},
        {"95000.00", 95000.0},
        {"1.234.567,89", 1234567.89},
        {"0,5", 0.5},
        {"95.000", 95000.0}, // a dot before three digits groups thousands
        {"1.500", 1500.0},
        {"9999999999999,99", 9999999999999.99},
        {"95,000.00", -1},
        {"9.50,00", -1},
        {"1,234", -1},             // three decimals: not money
        {"1500.500", -1},          // a dot before three digits that group nothing
        {"99999999999999,00", -1}, // beyond what the column keeps exactly
        {"1e5", -1},
        {"R$ 10,00", -1},
    };
    for (const Caixa& c : caixas()) {
        QWidget* tela = c.abrir(this);
        auto* grade = tela->findChild<Grid*>(c.grade);
        for (const Forma& f : formas) {
            SCOPED_TRACE(std::string(c.nome) + " " + f.digitado);
            messages().clear();
            const QVariant antes = doItem(c.campo, 1);
            duploClique(grade, 1);
            digitar(tela, c.caixa, QString::fromUtf8(f.digitado));
            clicar(tela, c.ok);
            if (f.numero < 0) {
                EXPECT_EQ(messages().texts(), QStringList{QString::fromUtf8(c.recusa)});
                EXPECT_EQ(doItem(c.campo, 1), antes);
            } else {
                EXPECT_EQ(messages().texts(), QStringList{});
                EXPECT_DOUBLE_EQ(doItem(c.campo, 1).toDouble(), f.numero);
                EXPECT_EQ(grade->textMatrix(1, c.coluna), c.comoDigitado
                                                              ? QString::fromUtf8(f.digitado)
                                                              : tarvio::formatters::TextoDoValor(f.numero));
            }
        }
        ScreenRegistry::closeAll();
        processar();
    }
}

} // namespace
