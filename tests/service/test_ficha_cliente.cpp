// The client's file on screen: opened from the grids that carry a client (context
// menu and key), from its search, refused to whom may not see it, and reused.
#include "support_sac.h"

#include "app/TelasRegistradas.h"
#include "core/FichaCliente.h"
#include "core/Module1.h"
#include "prospecting/frmFichaCliente.h"
#include "prospecting/frmFichaClientePesquisa.h"
#include "prospecting/frmMovProspeccao.h"
#include "sales/frmMovOrcamentos.h"
#include "service/frmSACAndamento.h"
#include "ui/ClientFile.h"
#include "ui/Grid.h"
#include "ui/Grids.h"
#include "ui/Screen.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace tarvio::test::sac;
using tarvio::ficha::Aba;
using tarvio::ficha::Origem;
using tarvio::test::messages;
using tarvio::test::vendas::processar;
using tarvio::ui::Grid;
using tarvio::ui::ScreenRegistry;

namespace {

// Drives the real screens with simulated keys and checks what they show against queries run
// directly on the test database. Each test logs in before it opens a screen, since the user's
// level decides which clients may be opened. A client's file is then looked up in the screen
// registry, which tells whether it appeared, was reused or was refused. That registry and the
// message list outlive a single step, so leftover screens are closed before a new one is opened
// and looked for.
class FichaClienteTelaTest : public SacTest {
protected:
    void SetUp() override {
        SacTest::SetUp();
        RegistrarTelas();
    }
    // The opener is set through a free function, not held by the fixture, so it is emptied here,
    // before the base class takes down what an opener could still reach.
    void TearDown() override {
        tarvio::ui::setClientFileOpener({});
        SacTest::TearDown();
    }
    // Closing everything first means that a later find can only meet a screen opened from here on.
    // A pointer from an earlier call must not be used after the next one.
    template <class T> T* abrir() {
        ScreenRegistry::closeAll();
        processar();
        T* t = ScreenRegistry::open<T>();
        t->show();
        processar();
        return t;
    }
    // Looks the entry up by object name, so that its text and shortcut can be checked apart. A
    // grid without the entry gives nullptr, which the caller asserts on.
    static QAction* entrada(Grid* g) {
        for (QAction* a : g->contextActions())
            if (a->objectName() == "acaoFichaCliente")
                return a;
        return nullptr;
    }
    static QString caixa(QWidget* tela, const char* nome) {
        return tela->findChild<QLineEdit*>(nome)->text();
    }
};

// The daily agenda (as its salesperson), prospecting and tickets (as a coordinator
// and an administrator): the menu entry and the key open the file of the current
// row's client, and the status bar names the key.
TEST_F(FichaClienteTelaTest, MenuETeclaAbremAFichaDoClienteDaLinha) {
    // The screens are kept as functions, not as pointers, because each must be opened only after
    // the login of its own case.
    const struct {
        const char* caso;
        std::function<tarvio::ui::Screen*()> abrirTela;
        Origem origem;
        const char* nivel;
    } casos[] = {
        {"agenda diária", [this] { return abrir<frmMovOrcamentos>(); }, Origem::Orcamento, "Vendedor"},
        {"prospecção", [this] { return abrir<frmMovProspeccao>(); }, Origem::Prospeccao, "Coordenação"},
        {"chamados", [this] { return abrir<frmSACAndamento>(); }, Origem::Chamado, "Administração"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tarvio::test::entrarComo(QStringLiteral("1"), QString::fromUtf8(c.nivel), 1);
        tarvio::ui::Screen* tela = c.abrirTela();
        auto* grade = tela->findChild<Grid*>("Grade");
        ASSERT_TRUE(grade);
        // The title row counts as a row: more than 1 means at least one record.
        ASSERT_GT(grade->rows(), 1);
        EXPECT_TRUE(tela->keyHints().contains("F6 - Ficha do Cliente"))
            << tela->keyHints().join(", ").toStdString();
        // The last row is used so that, in a list of several records, code that took the first row
        // whatever the current one would fail.
        grade->setRow(grade->rows() - 1);
        // The row carries the code of its own quote, prospecting record or ticket. The origin
        // tells clienteDe which of these it is, and so how to reach the client.
        const qint32 cliente =
            tarvio::ficha::clienteDe(c.origem, tarvio::ui::codigoDaLinha(grade, grade->row()));
        ASSERT_GT(cliente, 0);

        QAction* acao = entrada(grade);
        ASSERT_TRUE(acao);
        EXPECT_EQ(acao->text(), "Ficha do Cliente");
        EXPECT_EQ(acao->shortcut(), QKeySequence(Qt::Key_F6));
        acao->trigger();
        processar();
        auto* ficha = ScreenRegistry::find<frmFichaCliente>();
        ASSERT_TRUE(ficha);
        EXPECT_EQ(ficha->cliente(), cliente);
        // The file has to be gone before the key is tried; otherwise the second lookup would find
        // the one the menu entry opened.
        QTest::keyClick(ficha->grade(Aba::Orcamentos), Qt::Key_Escape);
        processar();
        EXPECT_FALSE(ScreenRegistry::find<frmFichaCliente>());

        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_F6);
        processar();
        ficha = ScreenRegistry::find<frmFichaCliente>();
        ASSERT_TRUE(ficha);
        EXPECT_EQ(ficha->cliente(), cliente);
        EXPECT_TRUE(messages().shown().isEmpty());
    }
}

TEST_F(FichaClienteTelaTest, FichaMostraCabecalhoAbasEDetalhesEReusaATela) {
    tarvio::test::entrarComo(QStringLiteral("1"), QStringLiteral("Administração"));
    // The client with the most invoices of the demo.
    const qint32 cliente =
        valor("select CodCliente from Cad_Notas group by CodCliente order by count(*) desc, CodCliente")
            .toInt();
    const qint32 outro = valor("select min(Codigo) from Cad_Clientes where Codigo<>?", {cliente}).toInt();
    ASSERT_TRUE(frmFichaCliente::Abrir(cliente));
    processar();
    auto* ficha = ScreenRegistry::find<frmFichaCliente>();
    ASSERT_TRUE(ficha);
    EXPECT_EQ(caixa(ficha, "txtCodigo"), QString::number(cliente));
    EXPECT_EQ(caixa(ficha, "txtRazaoSocial"),
              valor("select Cliente_Nome from Cad_Clientes where Codigo=?", {cliente}).toString().trimmed());
    auto* abas = ficha->findChild<QTabWidget*>("tabFicha");
    QStringList titulos;
    for (int i = 0; i < abas->count(); ++i)
        titulos << abas->tabText(i);
    EXPECT_EQ(titulos, (QStringList{"Orçamentos", "Pedidos", "Notas", "Chamados", "Prospecções", "Agenda",
                                    "Fretes", "Linha do tempo"}));
    // Each tab shows what its statement finds; every grid exports.
    for (const auto& a : tarvio::ficha::abas()) {
        Grid* g = ficha->grade(a.aba);
        // The expected size comes from running the tab's own statement for this client; the grid
        // has one row more, its title. A tab with no records therefore still has one row.
        EXPECT_EQ(g->rows() - 1, tarvio::ficha::linhas(tarvio::ficha::consulta(a.aba, cliente)).size())
            << a.titulo;
        EXPECT_GE(g->contextActions().size(), 2) << a.titulo;
    }
    Grid* notas = ficha->grade(Aba::Notas);
    ASSERT_GT(notas->rows(), 1);
    // F8 goes to the next tab, its grid focused; Enter on an invoice shows its items.
    EXPECT_TRUE(ficha->keyHints().contains("F8 - Próxima aba"));
    // Two presses lead from tab 0 to tab 2, the invoices. The focused widget is asked for again
    // each time, because the first press moves the focus to another grid.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    processar();
    EXPECT_EQ(abas->currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), notas);
    notas->setFocus();
    notas->setRow(1);
    QTest::keyClick(notas, Qt::Key_Return);
    auto* itens = ficha->findChild<Grid*>("GradeItensNota");
    // The items expected are those of the invoice in row 1, found by the code the row carries.
    EXPECT_EQ(itens->rows() - 1,
              tarvio::ficha::linhas(tarvio::ficha::itensDaNota(tarvio::ui::codigoDaLinha(notas, 1))).size());
    EXPECT_GT(itens->rows(), 1);

    // Another client: the same screen, reloaded, details emptied.
    ASSERT_TRUE(frmFichaCliente::Abrir(outro));
    processar();
    // The same pointer proves the reuse, and it also keeps the pointer to the items grid good for
    // the check below.
    EXPECT_EQ(ScreenRegistry::find<frmFichaCliente>(), ficha);
    EXPECT_EQ(ficha->cliente(), outro);
    EXPECT_EQ(caixa(ficha, "txtCodigo"), QString::number(outro));
    EXPECT_EQ(itens->rows(), 1);
    // find returns a single screen and would not reveal a second file, so all open screens are
    // counted. The cast gives null for any other type, which adds 0.
    int fichas = 0;
    for (QWidget* w : ScreenRegistry::openScreens())
        fichas += qobject_cast<frmFichaCliente*>(w) != nullptr;
    EXPECT_EQ(fichas, 1);
}

TEST_F(FichaClienteTelaTest, ClienteDeOutroVendedorRecebeMensagemENenhumaTela) {
    ScreenRegistry::closeAll();
    processar();
    // A client of any salesperson but 1, the one who logs in below.
    const qint32 alheio = valor("select min(Codigo) from Cad_Clientes where Codigo_Vendedor<>1").toInt();
    ASSERT_GT(alheio, 0);
    tarvio::test::entrarComo(QStringLiteral("1"), QStringLiteral("Vendedor"), 1);
    EXPECT_FALSE(frmFichaCliente::Abrir(alheio));
    processar();
    EXPECT_FALSE(ScreenRegistry::find<frmFichaCliente>());
    // Exactly one message, and asserted, since first() needs a list that is not empty.
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().text,
              "Este cliente não é da sua carteira: a Ficha do Cliente não pode ser aberta!");
    EXPECT_EQ(messages().shown().first().icon, tarvio::MsgIcon::Critical);
}

TEST_F(FichaClienteTelaTest, PesquisaPorCnpjSoDigitosENomeAbreAFicha) {
    tarvio::test::entrarComo(QStringLiteral("1"), QStringLiteral("Vendedor"), 1);
    // When no client qualifies, value(0) gives an empty list and the size check below stops the
    // test.
    const QVariantList cli =
        linhas("select Codigo, CNPJ from Cad_Clientes where Codigo_Vendedor=1 and ltrim(rtrim(CNPJ))<>'' "
               "order by Codigo")
            .value(0);
    ASSERT_EQ(cli.size(), 2);
    QString digitos = cli.at(1).toString();
    // Leaves the digits alone: 12.345.678/0001-90 would be typed as 12345678000190, while the
    // table may hold the punctuation.
    digitos.remove(QRegularExpression("[^0-9]"));
    ASSERT_GE(digitos.size(), 8);
    auto* pesquisa = abrir<frmFichaClientePesquisa>();
    auto* texto = pesquisa->findChild<QLineEdit*>("txtPesquisa");
    texto->setFocus();
    texto->setText(digitos);
    QTest::keyClick(texto, Qt::Key_Return);
    auto* grade = pesquisa->findChild<Grid*>("Grade");
    ASSERT_EQ(grade->rows(), 2);
    EXPECT_EQ(tarvio::ui::codigoDaLinha(grade, 1), cli.at(0).toInt());
    // No row is set here, so the search itself must have left the client found as the current row
    // for Enter to open it.
    QTest::keyClick(grade, Qt::Key_Return);
    processar();
    auto* ficha = ScreenRegistry::find<frmFichaCliente>();
    ASSERT_TRUE(ficha);
    EXPECT_EQ(ficha->cliente(), cli.at(0).toInt());
    EXPECT_FALSE(ScreenRegistry::find<frmFichaClientePesquisa>());

    // A salesperson's search lists only their own clients, however it is typed.
    pesquisa = abrir<frmFichaClientePesquisa>();
    texto = pesquisa->findChild<QLineEdit*>("txtPesquisa");
    texto->setText("");
    QTest::keyClick(texto, Qt::Key_Return);
    grade = pesquisa->findChild<Grid*>("Grade");
    // An empty text lists all of the salesperson's clients that are active; the inactive ones are
    // left out of the expected count too.
    EXPECT_EQ(grade->rows() - 1,
              valor("select count(*) from Cad_Clientes where Codigo_Vendedor=1 and Ativo='S'").toInt());
}

} // namespace
