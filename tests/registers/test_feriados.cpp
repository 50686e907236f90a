// The holidays register: dates typed and checked, one holiday a day, and the switch
// of the agendas' list.
#include "prospecting/support_cadastros.h"

#include "core/Feriados.h"
#include "registers/frmCadFeriados.h"
#include "support/WidgetSupport.h"
#include "ui/Grid.h"
#include "ui/MaskedDateBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using tarvio::test::controle;

using namespace tarvio::test::cadastros;
using tarvio::MsgAnswer;
using tarvio::MsgIcon;
using tarvio::test::fotografar;
using tarvio::test::messages;
using tarvio::ui::ScreenRegistry;

namespace {

// Opens the register and saves holidays through its own keys, then asks the table what came of it.
// VendasTest supplies the database and the session.
class CadastroFeriadosTest : public VendasTest {
protected:
    frmCadFeriados* abrir() { return ScreenRegistry::open<frmCadFeriados>(); }
    // The date typed key by key, as the user does, then the description and F7.
    void salvar(frmCadFeriados* tela, const QString& data, const QString& descricao) {
        // Empties the box and puts the cursor at its start, so that the keys do not mix with a
        // date left by an earlier save that was refused.
        controle<tarvio::ui::MaskedDateBox>(tela, "txtData")->clearDate();
        controle<tarvio::ui::MaskedDateBox>(tela, "txtData")->setFocus();
        controle<tarvio::ui::MaskedDateBox>(tela, "txtData")->setCursorPosition(0);
        // The mask supplies the slashes, so only digits are typed: "14/08/2024" goes in as
        // 14082024.
        QTest::keyClicks(controle<tarvio::ui::MaskedDateBox>(tela, "txtData"), QString(data).remove('/'));
        escrever(controle<QLineEdit>(tela, "txtDescricao"), descricao);
        // Cleared just before F7, so that a test sees only the messages of this save.
        messages().clear();
        tecla(controle<QLineEdit>(tela, "txtDescricao"), Qt::Key_F7);
    }
    int vivos(const QDate& d) {
        // Counts live holidays alone; a removed one on the same day stays in the table with Ativo
        // at N and is not seen here. total counts both kinds.
        return valor("select count(*) from Cad_Feriados where Data=? and Ativo='S'", {d}).toInt();
    }
    int total() { return valor("select count(*) from Cad_Feriados").toInt(); }
};

TEST_F(CadastroFeriadosTest, AbreComDataDescricaoEOInterruptorDesligado) {
    frmCadFeriados* tela = abrir();
    fotografar(tela, "cadastro_feriados");
    EXPECT_EQ(tela->windowTitle(), "Cadastro de Feriados");
    EXPECT_EQ(controle<QCheckBox>(tela, "chkConsiderarFeriados")->text(), "Considerar feriados na agenda");
    EXPECT_FALSE(controle<QCheckBox>(tela, "chkConsiderarFeriados")->isChecked());
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDescricao")->maxLength(), 100);
}

// Starts with one live and one removed holiday put straight into the table, so the list has
// something to show and something to leave out.
TEST_F(CadastroFeriadosTest, AbreComAListaQueAGravacaoAtualizaEUmaLinhaAbreOFeriado) {
    executar("insert into Cad_Feriados(Data, Descricao, Ativo) values(?, 'Festa da Firma', 'S')",
             {QDate(2024, 10, 10)});
    executar("insert into Cad_Feriados(Data, Descricao, Ativo) values(?, 'Velho', 'N')", {QDate(2024, 6, 3)});
    frmCadFeriados* tela = abrir();
    // Reads the grid afresh at each call, as "date description" from columns 1 and 2, leaving out
    // the title row; called before and after the save it shows whether the list followed.
    const auto lista = [tela] {
        QStringList out;
        for (int r = 1; r < controle<tarvio::ui::Grid>(tela, "gradeFeriados")->rows(); ++r)
            out << controle<tarvio::ui::Grid>(tela, "gradeFeriados")->textMatrix(r, 1) + " " +
                       controle<tarvio::ui::Grid>(tela, "gradeFeriados")->textMatrix(r, 2);
        return out;
    };
    const QStringList aberta = lista();
    EXPECT_TRUE(aberta.contains("10/10/2024 Festa da Firma"));
    EXPECT_FALSE(aberta.join('|').contains("Velho")) << "a removed one is not listed";
    salvar(tela, "16/08/2024", "Padroeiro");
    // The screen was not opened again in between, so the save itself has refreshed the list.
    EXPECT_EQ(lista().size(), aberta.size() + 1);
    // The insert stores upper case, so the row reads "PADROEIRO".
    EXPECT_TRUE(lista().contains("16/08/2024 Padroeiro", Qt::CaseInsensitive));
    // Enter on a row opens that holiday in the form.
    const int linha = int(lista().indexOf("10/10/2024 Festa da Firma")) + 1;
    ASSERT_TRUE(
        tarvio::test::teclaNaLinha(controle<tarvio::ui::Grid>(tela, "gradeFeriados"), linha, Qt::Key_Return));
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDescricao")->text(), "Festa da Firma");
    EXPECT_EQ(controle<tarvio::ui::MaskedDateBox>(tela, "txtData")->date(), QDate(2024, 10, 10));
}

// Follows one date through the register: saved, refused a second time, kept through an update, and
// free again once its holiday is removed.
TEST_F(CadastroFeriadosTest, GravaADataDigitadaERecusaDataInvalidaOuRepetida) {
    frmCadFeriados* tela = abrir();
    const int antes = total();

    salvar(tela, "14/08/2024", "Aniversário da cidade");
    EXPECT_TRUE(messages().texts().contains("Dados Salvos !")) << messages().texts().join('|').toStdString();
    EXPECT_EQ(vivos({2024, 8, 14}), 1);
    EXPECT_EQ(valor("select Descricao from Cad_Feriados where Data=?", {QDate(2024, 8, 14)}).toString(),
              QString::fromUtf8("ANIVERSÁRIO DA CIDADE"));
    // An empty date shows that the screen was cleared, and so is ready for the next record.
    EXPECT_TRUE(controle<tarvio::ui::MaskedDateBox>(tela, "txtData")->dateText().isEmpty());

    struct Caso {
        const char* data;
        QString mensagem;
    };
    const Caso recusas[] = {
        {"31/02/2024", "Data: data inválida!"},
        {"14/08/2024", "Já existe um feriado cadastrado em 14/08/2024."},
        // The demo's national holidays are there already.
        {"25/12/2024", "Já existe um feriado cadastrado em 25/12/2024."},
    };
    // February has no 31st, so the first case fails as a date; the other two are real dates
    // already taken, one by the save above and one by the data the test starts with. The list
    // holds a single message, so a bad date is not also reported as a repeated one.
    for (const Caso& c : recusas) {
        salvar(tela, c.data, "Outro");
        EXPECT_EQ(messages().texts(), QStringList{c.mensagem}) << c.data;
        EXPECT_EQ(messages().shown().value(0).icon, MsgIcon::Critical);
        EXPECT_EQ(controle<QLineEdit>(tela, "txtDescricao")->text(), "Outro") << "what was typed stays";
    }
    // Of the four saves so far only the first has added a row.
    EXPECT_EQ(total(), antes + 1);

    // The record itself keeps its date when its description changes; a removed
    // holiday leaves its date free.
    const int codigo = valor("select Codigo from Cad_Feriados where Data=?", {QDate(2024, 8, 14)}).toInt();
    // The check for a repeated date has to leave out the record being edited, or no holiday could
    // be saved again under its own date.
    tela->PesquisarDados(codigo);
    EXPECT_EQ(controle<tarvio::ui::MaskedDateBox>(tela, "txtData")->dateText(), "14/08/2024");
    escrever(controle<QLineEdit>(tela, "txtDescricao"), "Padroeira");
    messages().clear();
    tecla(controle<QLineEdit>(tela, "txtDescricao"), Qt::Key_F7);
    EXPECT_TRUE(messages().texts().contains("Dados Salvos!")) << messages().texts().join('|').toStdString();
    // An update keeps the case as typed, unlike the insert above.
    EXPECT_EQ(valor("select Descricao from Cad_Feriados where Codigo=?", {codigo}).toString(), "Padroeira");

    tela->PesquisarDados(codigo);
    // The record was loaded again because the save had cleared the screen; the Yes is queued
    // before F9, which asks the question while the key is handled.
    messages().enqueue(MsgAnswer::Yes);
    tecla(controle<QLineEdit>(tela, "txtDescricao"), Qt::Key_F9);
    EXPECT_EQ(vivos({2024, 8, 14}), 0);
    // The removed row still holds this date in the table, so the check must look at live rows
    // only. The day then has two rows and one of them is live.
    salvar(tela, "14/08/2024", "De novo");
    EXPECT_TRUE(messages().texts().contains("Dados Salvos !")) << messages().texts().join('|').toStdString();
    EXPECT_EQ(vivos({2024, 8, 14}), 1);
}

// The switch is one stored setting, not a field of the holiday on the screen: it is written at the
// click, without F7, and feriados::considerar reads it at once.
TEST_F(CadastroFeriadosTest, OInterruptorGravaNoBancoParaTodos) {
    frmCadFeriados* tela = abrir();
    QTest::mouseClick(controle<QCheckBox>(tela, "chkConsiderarFeriados"), Qt::LeftButton);
    EXPECT_TRUE(controle<QCheckBox>(tela, "chkConsiderarFeriados")->isChecked());
    EXPECT_TRUE(tarvio::feriados::considerar());

    // Clearing the screen and saving a holiday leave the switch as stored.
    escrever(controle<QLineEdit>(tela, "txtDescricao"), "rascunho");
    tecla(controle<QLineEdit>(tela, "txtDescricao"), Qt::Key_F3);
    // F3 empties the form for a new record, and the switch has to stay out of that, or the box
    // would no longer show what is stored.
    EXPECT_TRUE(controle<QCheckBox>(tela, "chkConsiderarFeriados")->isChecked());
    salvar(tela, "14/08/2024", "Aniversário da cidade");
    EXPECT_TRUE(controle<QCheckBox>(tela, "chkConsiderarFeriados")->isChecked());
    EXPECT_TRUE(tarvio::feriados::considerar());

    // Another opening reads it back; unticking turns it off.
    tecla(controle<QLineEdit>(tela, "txtDescricao"), Qt::Key_Escape);
    // Esc has closed the screen, so the pointer is taken again from the new opening before any
    // control is looked up.
    tela = abrir();
    EXPECT_TRUE(controle<QCheckBox>(tela, "chkConsiderarFeriados")->isChecked());
    controle<QCheckBox>(tela, "chkConsiderarFeriados")->setFocus();
    // The keyboard has to store the change as the mouse click did.
    QTest::keyClick(controle<QCheckBox>(tela, "chkConsiderarFeriados"), Qt::Key_Space);
    EXPECT_FALSE(controle<QCheckBox>(tela, "chkConsiderarFeriados")->isChecked());
    EXPECT_FALSE(tarvio::feriados::considerar());
}

TEST_F(CadastroFeriadosTest, PesquisaPorDescricaoEmOrdemDeData) {
    frmCadFeriados* tela = abrir();
    tecla(controle<tarvio::ui::MaskedDateBox>(tela, "txtData"), Qt::Key_F5);
    tarvio::ui::Screen* p = telaAberta("Pesquisa de Feriados");
    ASSERT_NE(p, nullptr);
    fotografar(p, "pesquisa_feriados");
    auto* txtPesquisa = controle<QLineEdit>(p, "txtPesquisa");
    // Typed in small letters, while the record is "Carnaval".
    txtPesquisa->setText("carnaval");
    tecla(txtPesquisa, Qt::Key_Return);
    auto* grade = controle<tarvio::ui::Grid>(p, "Grade");
    QStringList datas;
    for (int r = 1; r < grade->rows(); ++r)
        datas << grade->textMatrix(r, 1);
    ASSERT_GE(datas.size(), 4);
    // Days of two years in the order of the calendar. Sorted as text, "12/02/2024" would come
    // before "20/02/2023", so the order must come from the date itself.
    EXPECT_EQ(datas.mid(0, 4), (QStringList{"20/02/2023", "21/02/2023", "12/02/2024", "13/02/2024"}));
    // Grid row 3 is the third date of the list, index 2, since row 0 holds the titles: 12/02/2024,
    // as checked below.
    grade->setRow(3);
    tecla(grade, Qt::Key_Return);
    EXPECT_EQ(controle<tarvio::ui::MaskedDateBox>(tela, "txtData")->dateText(), "12/02/2024");
    EXPECT_EQ(controle<QLineEdit>(tela, "txtDescricao")->text(), "Carnaval");
}

} // namespace
