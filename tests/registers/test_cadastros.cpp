// The register-and-search pattern, once over every member.
#include "prospecting/support_cadastros.h"

#include "core/Module1.h"
#include "prospecting/frmCadAgenda.h"
#include "prospecting/frmCadConcorrentes.h"
#include "registers/frmCadEmpresa.h"
#include "registers/frmCadFeriados.h"
#include "registers/frmCadStatusSAC.h"
#include "session/frmCadLogin.h"
#include "ui/ChoiceList.h"
#include "ui/Grid.h"
#include "ui/ImageButton.h"
#include "ui/LimitedTextBox.h"
#include "ui/MaskedDateBox.h"
#include "ui/OperationsFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTest>
#include <functional>

using namespace tarvio::test::cadastros;
using tarvio::MsgAnswer;
using tarvio::shared::RegisterScreen;
using tarvio::test::messages;
using tarvio::test::vendas::kHoje;
using tarvio::ui::ScreenRegistry;

namespace {

// What tells one register from another, so that the tests below can stay the same for every
// member. Whatever is not here has to be common to the screens: the names txtCodigo, txtPesquisa
// and Grade, the function keys, and the columns Codigo and Ativo.
struct Membro {
    const char* nome;
    // Kept as a function because the table is built before main, when no widget can exist yet;
    // each test opens its own screen by calling it.
    std::function<RegisterScreen*()> abrir;
    QString titulo, tituloPesquisa, tabela, coluna;
    const char* caixa; // the box of the column
    int tamanho;       // the column's size
    QString mensagemSelecao;
    std::function<void(QWidget*)> completar; // what else a new record needs
    bool filtra;                             // the search looks for the typed text
    QString isca;             // a live row the text would match if its wildcards were wildcards
    bool obrigatorio = false; // the box must be filled
};

// googletest finds this by argument-dependent lookup and prints the member's name in its reports;
// without it a parameter would come out as raw bytes.
void PrintTo(const Membro& m, std::ostream* os) {
    *os << m.nome;
}

// Picks an entry by its text. A text that is not in the list gives -1 from findText, and the entry
// at index 0 does not count as a choice either, hence the check for more than 0. A failure leaves
// this function only, and the calling test runs on.
void escolher(QWidget* tela, const char* lista, const QString& texto) {
    auto* l = controle<tarvio::ui::ChoiceList>(tela, lista);
    l->setCurrentIndex(l->findText(texto));
    ASSERT_GT(l->currentIndex(), 0) << texto.toStdString();
}

// Two members differ in how they are searched. Empresas gets a decoy row but has filtra false, so
// its result list is not counted; Agenda has no decoy at all and is looked up by its client's name
// (see procura). Neither has a required text box, so the empty-box test skips them.
const Membro kMembros[] = {
    {"Concorrentes", [] { return ScreenRegistry::open<frmCadConcorrentes>(); }, "Cadastro de Concorrentes",
     "Pesquisa de Concorrentes", "Cad_Concorrentes", "Nome", "txtNome", 100,
     "Favor Selecionar um Concorrente",
     [](QWidget* t) { escrever(controle<QLineEdit>(t, "txtTelefone"), "(11) 4004-0001"); }, true,
     "insert into Cad_Concorrentes(Nome, Ativo) values(?, 'S')", true},
    {"Empresas", [] { return ScreenRegistry::open<frmCadEmpresa>(); }, "Cadastro de Empresa",
     "Pesquisa de Empresas", "Cad_Empresa", "Empresa", "txtNome", 100,
     "Favor Selecionar um registro de Empresa",
     [](QWidget* t) { escrever(controle<QLineEdit>(t, "txtCNPJ"), "12.345.678/0001-90"); }, false,
     "insert into Cad_Empresa(Empresa, Ativo) values(?, 'S')"},
    {"StatusSAC", [] { return ScreenRegistry::open<frmCadStatusSAC>(); }, "Cadastro de Status de SAC",
     "Pesquisa de Status de SAC", "Cad_StatusSAC", "StatusSAC", "txtStatus", 150,
     "Favor Selecionar um Status de SAC", [](QWidget*) {}, true,
     "insert into Cad_StatusSAC(StatusSAC, Ativo) values(?, 'S')", true},
    {"Feriados", [] { return ScreenRegistry::open<frmCadFeriados>(); }, "Cadastro de Feriados",
     "Pesquisa de Feriados", "Cad_Feriados", "Descricao", "txtDescricao", 100, "Favor Selecionar um Feriado",
     [](QWidget* t) {
         // The register refuses a second holiday on one day, so this has to be a date still free.
         // The decoy row is inserted without a date and cannot take it.
         controle<tarvio::ui::MaskedDateBox>(t, "txtData")->setDate({2024, 8, 14});
     },
     true, "insert into Cad_Feriados(Descricao, Ativo) values(?, 'S')", true},
    {"Agenda",
     [] { return ScreenRegistry::open<frmCadAgenda>(); },
     "Agenda Pessoal",
     "Pesquisa de Agenda Pessoal",
     "Cad_Agenda",
     "Obs",
     "txtObs",
     4000,
     "Favor Selecionar um registro de Agenda",
     [](QWidget* t) {
         // Index 0 is passed over, as in escolher. The client picked here is the one whose name
         // procura later reads back from the database.
         controle<tarvio::ui::ChoiceList>(t, "cboCliente")->setCurrentIndex(1);
         controle<tarvio::ui::MaskedDateBox>(t, "txtData")->setDate(kHoje.addDays(3));
     },
     false,
     {}},
    {"Login",
     [] {
         // Only an administrator keeps the logins.
         tarvio::test::entrarComo(Module1::gstrCodigoUsuario, QString::fromUtf8("Administração"),
                                  Module1::glngCodigoVendedor);
         return ScreenRegistry::open<frmCadLogin>();
     },
     "Cadastro de Login", "Pesquisa de Login", "Cad_Login", "Login", "txtLogin", 100,
     "Favor Selecionar um Login",
     [](QWidget* t) {
         escrever(controle<QLineEdit>(t, "txtSenha"), "segredo");
         escrever(controle<QLineEdit>(t, "txtConfirmar"), "segredo");
         escolher(t, "cboNivel", QString::fromUtf8("Administração"));
     },
     true,
     "insert into Cad_Login(Login, Senha, CodigoNivel, CodigoVendedor, Meta, Ativo) values(?, 'x', 2, 0, 0, "
     "'S')",
     true},
};

// Wildcards of both dialects and an apostrophe; the decoy matches it only if they act.
const QString kTexto = QString::fromUtf8("D'Ávila 50%_[a]");
// With the wildcards acting, % would take the x, _ the y and [a] the final a, so the pattern would
// fit this text; taken as typed, "50%_[a]" is nowhere in it.
const QString kIsca = QString::fromUtf8("D'Ávila 50xya");

// Runs every TEST_P below once for each row of kMembros. The helpers ask the database directly, so
// a test compares what the screen shows with what was really stored, and they take table and
// column from the current parameter.
class CadastrosTest : public VendasTest, public ::testing::WithParamInterface<Membro> {
protected:
    QString gravado(int codigo) {
        // SQL cannot bind a table or column name, so those two are put into the text and come from
        // the table above; the code is bound. The value is trimmed, so blanks at its ends do not
        // count in the comparisons.
        return valor(QStringLiteral("select %1 from %2 where Codigo=?")
                         .arg(GetParam().coluna, GetParam().tabela),
                     {codigo})
            .toString()
            .trimmed();
    }
    QString ativo(int codigo) {
        return valor(QStringLiteral("select Ativo from %1 where Codigo=?").arg(GetParam().tabela), {codigo})
            .toString()
            .trimmed();
    }
    int ultimo() {
        // Counts removed rows too, and gives 0 for an empty table, where max is null. The tests
        // read it before and after F7: a higher number means a row was inserted, the same number
        // that none was.
        return valor(QStringLiteral("select max(Codigo) from %1").arg(GetParam().tabela)).toInt();
    }
    // The search opened from the register with F5, the text typed and Enter pressed.
    tarvio::ui::Screen* pesquisar(QWidget* cadastro, const QString& digitado) {
        // txtCodigo only leads to its window here: the box itself is disabled and would not take
        // the key.
        tecla(controle<QLineEdit>(cadastro, "txtCodigo")->window(), Qt::Key_F5);
        tarvio::ui::Screen* p = telaAberta(GetParam().tituloPesquisa);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the null goes back for the caller to assert on.
        EXPECT_NE(p, nullptr);
        if (!p)
            return nullptr;
        auto* txtPesquisa = controle<QLineEdit>(p, "txtPesquisa");
        txtPesquisa->setText(digitado);
        tecla(txtPesquisa, Qt::Key_Return);
        return p;
    }
    static int linhaDoCodigo(tarvio::ui::Grid* g, int codigo) {
        // Row 0 holds the titles, so the search starts at 1 and a result above 0 is a real record.
        // A code that is not listed gives -1.
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0).toInt() == codigo)
                return r;
        return -1;
    }
    // The search text that finds the record: its own text, or the agenda's client.
    QString procura(int codigo) {
        // The agenda is found by its client and not by the text typed in Obs. The first six
        // letters may fit several clients or entries, which is why the tests look for the record's
        // code in the result instead of taking the first row.
        if (GetParam().tabela == "Cad_Agenda")
            return valor("select c.Cliente_Nome from Cad_Agenda a inner join Cad_Clientes c on "
                         "c.Codigo=a.CodCliente "
                         "where a.Codigo=?",
                         {codigo})
                .toString()
                .left(6);
        // Leaves out the leading D, so the text starts at the apostrophe: a search that matched
        // only from the start of the column would miss the record, and one that pasted the text
        // into its SQL would break on the quote.
        return kTexto.mid(1);
    }
};

// The screen as it opens, before anything is saved: title, locked code box, key hints, the buttons
// with their tips, the limit of the main box, and the two keys that need no record.
TEST_P(CadastrosTest, AbreComCodigoOperacoesTeclasETamanho) {
    const Membro& m = GetParam();
    RegisterScreen* tela = m.abrir();
    ASSERT_NE(tela, nullptr);
    tarvio::test::vendas::fotografar(tela, QStringLiteral("cadastro_%1").arg(m.nome));
    EXPECT_EQ(tela->windowTitle(), m.titulo);
    auto* codigo = controle<QLineEdit>(tela, "txtCodigo");
    EXPECT_FALSE(codigo->isEnabled());
    EXPECT_TRUE(codigo->isReadOnly());
    EXPECT_TRUE(codigo->text().isEmpty());

    QStringList dicas;
    // The labels are compared as a list, so a hint missing, added or out of order fails as well as
    // a wrong text.
    for (auto* l : tela->statusBar()->findChildren<QLabel*>(QStringLiteral("keyHint")))
        dicas << l->text();
    EXPECT_EQ(dicas,
              QStringList({"F3 - Novo", "F5 - Pesquisar", "F7 - Salvar", "F9 - Excluir", "Esc - Fechar"}));
    const QList<QPair<const char*, const char*>> botoes = {{"btnNovo", "Novo"},
                                                           {"btnPesquisar", "Pesquisar"},
                                                           {"btnSalvar", "Salvar"},
                                                           {"btnExcluir", "Excluir"},
                                                           {"btnFechar", "Fechar"}};
    auto* frame = controle<tarvio::ui::OperationsFrame>(tela, "Frame1");
    for (const auto& [nome, dica] : botoes)
        EXPECT_EQ(controle<tarvio::ui::ImageButton>(frame, nome)->toolTip(), QString::fromUtf8(dica)) << nome;

    // The box refuses what its column would not hold.
    QWidget* caixa = controle<QWidget>(tela, m.caixa);
    // The main box comes in two kinds, a one-line edit or a LimitedTextBox, each with its own
    // maxLength; the limit expected is the column's size, 4000 for the agenda's and 100 or 150 for
    // the others.
    if (auto* e = qobject_cast<QLineEdit*>(caixa))
        EXPECT_EQ(e->maxLength(), m.tamanho);
    else
        EXPECT_EQ(qobject_cast<tarvio::ui::LimitedTextBox*>(caixa)->maxLength(), m.tamanho);

    // F3 clears what was typed; Esc closes.
    escrever(caixa, "rascunho");
    tecla(caixa, Qt::Key_F3);
    EXPECT_TRUE(texto(caixa).isEmpty());
    tecla(caixa, Qt::Key_Escape);
    EXPECT_EQ(telaAberta(m.titulo), nullptr);
}

// Takes one record through its whole life: inserted, searched, picked, updated, removed and
// searched again. Each step works on what the step before left in the table and on the screen, so
// their order matters.
TEST_P(CadastrosTest, IncluiPesquisaEscolheAlteraEExclui) {
    const Membro& m = GetParam();
    // The decoy goes in before the highest code is read, so the rise seen after F7 can only come
    // from the save.
    if (!m.isca.isEmpty())
        executar(m.isca, {kIsca});
    RegisterScreen* tela = m.abrir();
    QWidget* caixa = controle<QWidget>(tela, m.caixa);
    auto* txtCodigo = controle<QLineEdit>(tela, "txtCodigo");

    // A new record: inserted upper-case, "Dados Salvos !", the screen cleared.
    escrever(caixa, kTexto);
    m.completar(tela);
    const int antes = ultimo();
    tecla(caixa, Qt::Key_F7);
    const int codigo = ultimo();
    // Everything below needs the new record, so the test stops here without it; the messages shown
    // are printed because they tell why the save was refused.
    ASSERT_GT(codigo, antes) << messages().texts().join('|').toStdString();
    EXPECT_TRUE(messages().texts().contains("Dados Salvos !"));
    // An insert stores upper case: "D'Ávila 50%_[a]" becomes "D'ÁVILA 50%_[A]". The search below
    // types the mixed-case text, so in the members that filter it has to match whatever the case.
    EXPECT_EQ(gravado(codigo), kTexto.toUpper());
    EXPECT_EQ(ativo(codigo), "S");
    EXPECT_TRUE(txtCodigo->text().isEmpty());
    EXPECT_TRUE(texto(caixa).isEmpty());

    // Found by part of its text, wildcards taken as typed; picked with Enter on a row
    // that is current but not necessarily the first.
    tarvio::ui::Screen* p = pesquisar(tela, procura(codigo));
    ASSERT_NE(p, nullptr);
    tarvio::test::vendas::fotografar(p, QStringLiteral("pesquisa_%1").arg(m.nome));
    auto* grade = controle<tarvio::ui::Grid>(p, "Grade");
    const int linha = linhaDoCodigo(grade, codigo);
    ASSERT_GT(linha, 0);
    if (m.filtra && !m.isca.isEmpty()) {
        // Two rows are the titles and the one record. A third would be the decoy, let in by a
        // wildcard that acted.
        EXPECT_EQ(grade->rows(), 2) << "the decoy matched";
    }
    // The row is made current by its code before Enter, since the choice is read from the current
    // row.
    grade->setRow(linha);
    tecla(grade, Qt::Key_Return);
    EXPECT_EQ(telaAberta(m.tituloPesquisa), nullptr);
    EXPECT_EQ(txtCodigo->text(), QString::number(codigo));
    // Picking closes the search and loads the record into the register that opened it, so the code
    // is now in txtCodigo and the next F7 updates instead of inserting.
    EXPECT_EQ(texto(caixa), kTexto.toUpper());

    // The update stores what was typed, changes that row only and clears the screen.
    const QString novo = kTexto + QStringLiteral(" b'");
    escrever(caixa, novo);
    messages().clear();
    tecla(caixa, Qt::Key_F7);
    // This text has no blank before the "!", unlike the insert's "Dados Salvos !", so it also
    // tells that the save took the update path.
    EXPECT_TRUE(messages().texts().contains("Dados Salvos!")) << messages().texts().join('|').toStdString();
    // An update keeps the case as typed: novo ends in a small b and is compared as it is, where
    // the insert was compared in upper case.
    EXPECT_EQ(gravado(codigo), novo);
    // An unchanged highest code shows that no second row was inserted.
    EXPECT_EQ(ultimo(), codigo);
    EXPECT_TRUE(txtCodigo->text().isEmpty());

    // Removal: "No" keeps the record and the screen, "Yes" marks the row removed.
    tela->PesquisarDados(codigo);
    EXPECT_EQ(texto(caixa), novo);
    messages().clear();
    // The answer is queued before F9 because the question is asked while the key is being handled;
    // queued afterwards it would come too late. The messages were cleared first so that the
    // question is the one at index 0.
    messages().enqueue(MsgAnswer::No);
    tecla(caixa, Qt::Key_F9);
    EXPECT_EQ(messages().texts().value(0), "Deseja realmente Excluir?");
    EXPECT_EQ(ativo(codigo), "S");
    EXPECT_EQ(txtCodigo->text(), QString::number(codigo));
    messages().enqueue(MsgAnswer::Yes);
    tecla(caixa, Qt::Key_F9);
    // Removal only sets Ativo to N. The row stays in the table, so ativo and procura can still
    // read it by its code.
    EXPECT_EQ(ativo(codigo), "N");
    EXPECT_TRUE(txtCodigo->text().isEmpty());

    // A removed record is no longer found, nor loaded.
    p = pesquisar(tela, procura(codigo));
    ASSERT_NE(p, nullptr);
    // The stored text still holds what is searched for, as novo is kTexto with an ending added, so
    // the row is missing because it was removed and not because its text changed.
    EXPECT_EQ(linhaDoCodigo(controle<tarvio::ui::Grid>(p, "Grade"), codigo), -1);
    tecla(controle<QLineEdit>(p, "txtPesquisa"), Qt::Key_Escape);
    // Loads by code, past the search: a removed record has to be refused here too, and the code
    // box stays empty.
    tela->PesquisarDados(codigo);
    EXPECT_TRUE(txtCodigo->text().isEmpty());
}

// F9 with no record loaded must stop at one error, with no question asked. The removed rows are
// counted before and after, so a row marked by mistake would show.
TEST_P(CadastrosTest, ExcluirSemRegistroSoAvisa) {
    const Membro& m = GetParam();
    RegisterScreen* tela = m.abrir();
    const QVariant removidos = valor(QStringLiteral("select count(*) from %1 where Ativo='N'").arg(m.tabela));
    tecla(controle<QWidget>(tela, m.caixa), Qt::Key_F9);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).text, m.mensagemSelecao);
    EXPECT_EQ(messages().shown().at(0).icon, tarvio::MsgIcon::Critical);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from %1 where Ativo='N'").arg(m.tabela)), removidos);
}

TEST_P(CadastrosTest, CaixaObrigatoriaVaziaNaoGrava) {
    const Membro& m = GetParam();
    if (!m.obrigatorio)
        GTEST_SKIP() << "nothing required";
    RegisterScreen* tela = m.abrir();
    // The rest of the form is filled in, so the empty main box is what stops the save.
    m.completar(tela);
    const int antes = ultimo();
    tecla(controle<QWidget>(tela, m.caixa), Qt::Key_F7);
    EXPECT_EQ(ultimo(), antes);
    // One message and no more: the refusal is not followed by a message of success.
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown().at(0).text.startsWith("Favor preencher o(s) campo(s):"));
}

// A required date box left empty (or given only what its mask refuses) stops the save
// as an empty required text box does, in every register that has one.
TEST_P(CadastrosTest, DataObrigatoriaVaziaNaoGrava) {
    const Membro& m = GetParam();
    RegisterScreen* tela = m.abrir();
    QList<tarvio::ui::MaskedDateBox*> datas;
    // The tip "*" is how a required box is told from an optional one here. The boxes are found on
    // the screen and not listed in kMembros, so a required date added to a register later is
    // tested without a change to the table.
    for (auto* d : tela->findChildren<tarvio::ui::MaskedDateBox*>())
        if (d->toolTip() == QLatin1String("*"))
            datas << d;
    if (datas.isEmpty())
        GTEST_SKIP() << "no required date";
    for (tarvio::ui::MaskedDateBox* data : datas) {
        // Nothing typed, letters, and only blanks and slashes: none of them puts a digit in the
        // box, so each one must count as empty.
        for (const char* digitado : {"", "abc", "  /  /    "}) {
            SCOPED_TRACE(data->objectName().toStdString() + " " + digitado);
            escrever(controle<QWidget>(tela, m.caixa), kTexto);
            m.completar(tela);
            // The date is cleared after completar, which may just have filled it in. The cursor
            // then goes to the start, so that the keys meet the mask from its first place.
            data->clearDate();
            data->setFocus();
            data->home(false);
            QTest::keyClicks(data, QString::fromLatin1(digitado));
            const int antes = ultimo();
            messages().clear();
            tecla(data, Qt::Key_F7);
            EXPECT_EQ(ultimo(), antes);
            // The whole list is compared, so this is the only message since the clear. The "*"
            // between the line breaks is the same text as the box's tip.
            EXPECT_EQ(messages().texts(), QStringList{"Favor preencher o(s) campo(s):\r*\r"});
            // A refused save must leave the form alone, while a successful one clears it.
            EXPECT_EQ(texto(controle<QWidget>(tela, m.caixa)), kTexto) << "what was typed stays";
        }
    }
}

// A box at its limit takes an emoji whole or not at all: half of one stored would be
// no UTF-8, and every reader of the column would choke on it.
TEST_P(CadastrosTest, UmEmojiNoLimiteEntraInteiroOuNaoEntra) {
    const Membro& m = GetParam();
    RegisterScreen* tela = m.abrir();
    QWidget* caixa = controle<QWidget>(tela, m.caixa);
    // One character to the user, but two UTF-16 units in a QString and four bytes in UTF-8. The
    // limit is counted in units, so a plain cut can fall between the two.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Leaves room for a single unit: at a limit of 100 there are 99 x's, and the emoji would need
    // units 100 and 101.
    const QString cheio(m.tamanho - 1, QLatin1Char('x'));
    if (auto* e = qobject_cast<QLineEdit*>(caixa)) {
        e->setText(cheio + emoji); // as a record loaded or a paste would
    } else {
        // The multi-line box is tested by its paste, with the cursor moved to the end first so
        // that the emoji arrives at the limit and not in front of the text.
        auto* t = qobject_cast<tarvio::ui::LimitedTextBox*>(caixa);
        ASSERT_NE(t, nullptr);
        t->setPlainText(cheio);
        t->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(emoji);
        t->paste();
    }
    m.completar(tela);
    const int antes = ultimo();
    tecla(caixa, Qt::Key_F7);
    const int codigo = ultimo();
    ASSERT_GT(codigo, antes) << messages().texts().join('|').toStdString();
    // The column is read as hex to see the bytes that were stored; read as text, a broken sequence
    // could be replaced on the way and go unnoticed.
    const QByteArray bytes = QByteArray::fromHex(
        valor(QStringLiteral("select hex(%1) from %2 where Codigo=?").arg(m.coluna, m.tabela), {codigo})
            .toByteArray());
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works only when its result is turned into a QString, so this line has to come
    // before hasError is asked.
    const QString lido = utf8(bytes);
    EXPECT_FALSE(utf8.hasError()) << bytes.toHex().right(16).toStdString();
    // Only the x's are left, in upper case as an insert stores them: with one unit free the emoji
    // is dropped whole.
    EXPECT_EQ(lido.trimmed(), cheio.toUpper());
}

// Enter on a row whose first cell is no code must neither close the search nor load anything into
// the register.
TEST_P(CadastrosTest, EscolhaNoTituloOuSemCodigoNaoFazNada) {
    const Membro& m = GetParam();
    RegisterScreen* tela = m.abrir();
    tarvio::ui::Screen* p = pesquisar(tela, QString());
    ASSERT_NE(p, nullptr);
    auto* grade = controle<tarvio::ui::Grid>(p, "Grade");
    // An empty search text lists the records there are, so the register must have at least one for
    // row 1 to exist.
    ASSERT_GT(grade->rows(), 1);
    // "x" is not a number and converts to 0, which is the code of no record.
    grade->setTextMatrix(1, 0, "x");
    grade->setRow(1);
    tecla(grade, Qt::Key_Return);
    EXPECT_EQ(telaAberta(m.tituloPesquisa), p);
    EXPECT_TRUE(controle<QLineEdit>(tela, "txtCodigo")->text().isEmpty());
}

// The member's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores; googletest refuses others.
INSTANTIATE_TEST_SUITE_P(Membros, CadastrosTest, ::testing::ValuesIn(kMembros),
                         [](const ::testing::TestParamInfo<Membro>& i) { return std::string(i.param.nome); });

} // namespace
