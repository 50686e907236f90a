/*
 * Takes two transport documents through both finance screens: posting from an XML file,
 * reconciliation with the quotations, and closing with the difference added to the carrier's
 * balance. The demo database is built once and shared; SetUp copies it, makes the copy the
 * database in use and then signs in. Files reach the posting screen through the fixed file dialog,
 * and the reconciliation list is searched by upper-case file name. The test posts both documents
 * before it opens that list and does not refresh it.
 */
#include "logistics/support_frete.h"
#include "support_financeiro.h"

#include "DemoInstallation.h"
#include "core/Module1.h"
#include "finance/frmFinConciliacaoFrete.h"
#include "finance/frmFinLancamentoFrete.h"
#include "support/WidgetSupport.h"
#include "ui/Grid.h"
#include "ui/Screen.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvio::test::frete;
using tarvio::test::controle;
using tarvio::test::messages;
using tarvio::ui::ScreenRegistry;

namespace {

// The demo's database and the two transport documents it writes, built once.
struct Demo {
    // The folder is deleted with this object, so the paths in banco and documentos are good only
    // while the Demo lives.
    QTemporaryDir pasta;
    QString banco;
    QStringList documentos;
    Demo() {
        banco = pasta.path() + "/dados.mdb";
        documentos = tarvio::demo::CriarBancoDemo(banco, pasta.path() + "/demo", kHoje);
    }
};
// Built on the first call and kept until the program ends. Callers share it, so they copy its
// files and leave the originals unchanged.
Demo& demo() {
    static Demo d;
    return d;
}

class EstradaFinanceiroTest : public FinanceiroTest {
protected:
    void SetUp() override {
        FinanceiroTest::SetUp();
        const QString banco = rootDir() + "/mdb/financeiro.mdb";
        // QFile::copy does not overwrite, so a file already there fails the assertion.
        ASSERT_TRUE(QFile::copy(demo().banco, banco));
        Module1::gobjConexao->openSqliteFile(banco, false);
        // Must follow the change of database, because the session is for a user of the one in use.
        entrar(QStringLiteral("FINANCEIRO"), QStringLiteral("Financeiro"));
    }

    void lancar(frmFinLancamentoFrete* tela, const QString& arquivo) {
        messages().clear();
        // Set before the keys are sent, because the dialog answers whatever path it holds when
        // asked.
        dialogo->caminho = arquivo;
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F5);
        QTest::keyClick(controle<tarvio::ui::Grid>(tela, "Grade"), Qt::Key_F7);
    }

    void conciliar(frmFinConciliacaoFrete* tela, const QString& arquivo) {
        const int linha =
            linhaCom(controle<tarvio::ui::Grid>(tela, "Grade"), 1, QFileInfo(arquivo).fileName().toUpper());
        ASSERT_GT(linha, 0);
        duploCliqueNaColuna(controle<tarvio::ui::Grid>(tela, "Grade"), linha,
                            2); // column 1, the file name, is zero wide
    }
};

TEST_F(EstradaFinanceiroTest, TheDemoDocumentsArePostedReconciledAndClosed) {
    ASSERT_EQ(demo().documentos.size(), 2);
    const QString igual = demo().documentos.at(0), comSaldo = demo().documentos.at(1);

    auto* lancamento = abrir<frmFinLancamentoFrete>();
    lancar(lancamento, comSaldo);
    EXPECT_EQ(messages().texts(), QStringList{"Dados Salvos !"});
    // Again, and a copy under another name: the same document.
    const QString copia = rootDir() + "/copia.xml";
    ASSERT_TRUE(QFile::copy(comSaldo, copia));
    // The copy has another file name but the same content, so its refusal cannot rest on the name.
    for (const QString& outro : {comSaldo, copia}) {
        lancar(lancamento, outro);
        EXPECT_EQ(messages().texts(),
                  QStringList{QString::fromUtf8("Arquivo XML já importado anteriormente!")});
    }
    lancar(lancamento, igual);
    EXPECT_EQ(messages().texts(), QStringList{"Dados Salvos !"});
    // Three keys from the two accepted documents; the refused postings added none.
    EXPECT_EQ(valor("select count(*) from Mov_NotaEntradaChaves").toInt(), 3);

    auto* conciliacao = abrir<frmFinConciliacaoFrete>();
    conciliar(conciliacao, igual);
    EXPECT_FALSE(controle<QRadioButton>(conciliacao, "optSaldo")->isEnabled());

    // The second carrier billed 12,50 over its quotation and had 35,00 open.
    conciliar(conciliacao, comSaldo);
    EXPECT_EQ(controle<QRadioButton>(conciliacao, "optSaldo")->text(),
              "Liquidar valor total gerando SALDO de R$12,50");
    EXPECT_EQ(controle<QLineEdit>(conciliacao, "txtDiferenca")->text(), "12,50");
    EXPECT_EQ(controle<QLineEdit>(conciliacao, "txtTotal")->text(), "35,00");
    EXPECT_EQ(controle<QLineEdit>(conciliacao, "txtSaldo")->text(), "47,50");
    // The carrier is found through the CNPJ of the posted document, as the test does not know its
    // code beforehand.
    const int transportadora =
        valor("select tblT.Codigo from Cad_Transportadoras tblT inner join Mov_NotaEntrada tblM on "
              "(tblM.CNPJ_Transportadora=tblT.CNPJ) where tblM.Arquivo=?",
              {QFileInfo(comSaldo).fileName().toUpper()})
            .toInt();
    controle<QRadioButton>(conciliacao, "optSaldo")->setChecked(true);
    messages().clear();
    QTest::keyClick(controle<tarvio::ui::Grid>(conciliacao, "Grade"), Qt::Key_F7);
    EXPECT_EQ(messages().texts().last(), "Dados Salvos !");
    EXPECT_EQ(linhaCom(controle<tarvio::ui::Grid>(conciliacao, "Grade"), 1,
                       QFileInfo(comSaldo).fileName().toUpper()),
              0);
    // 35,00 + 12,50 = 47,50, the balance the screen announced before the closing.
    EXPECT_DOUBLE_EQ(valor("select sum(valor) from Mov_SaldoTRansporte where Situacao='A' and Ativo='S' and "
                           "CodigoTransportadora=?",
                           {transportadora})
                         .toDouble(),
                     47.5);
}

} // namespace
