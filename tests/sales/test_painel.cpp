/*
 * Drives the results board through its widgets and compares what it shows with the rule functions
 * in tarvio::painel and with the database. A test opens the screen, changes a filter, raises a bar
 * click or presses a key, then reads the charts, the grids or painel() back. GradeVendedores is
 * filled on opening, while GradeDetalhe holds just its title row until a bar, a salesperson or a
 * Recorte picks a set of quotations. From a detail row the path goes on to
 * frmMovOrcamentosDetalhes, open for editing or only for reading. Dates count back from kHoje, so
 * the results depend on the fixture's data.
 */
#include "support_vendas.h"

#include "core/Module1.h"
#include "core/PainelResultados.h"
#include "sales/frmMovOrcamentos.h"
#include "sales/frmMovOrcamentosDetalhes.h"
#include "sales/frmMovPainelResultados.h"
#include "support/WidgetSupport.h"
#include "ui/ChoiceList.h"
#include "ui/Grid.h"
#include "ui/ImageButton.h"
#include "ui/MaskedDateBox.h"
#include "ui/PrintPreviewService.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QValueAxis>
#include <cmath>

using tarvio::test::controle;

using namespace tarvio::test::vendas;
using tarvio::painel::Etapa;
using tarvio::painel::Recorte;
using tarvio::ui::ScreenRegistry;

namespace {

// Adds two shortcuts to the sales fixture: one opens the board, the other reaches the bars behind
// a chart, so that a test can raise their click signal without working out pixel positions.
class PainelTest : public VendasTest {
protected:
    frmMovPainelResultados* abrir() {
        auto* tela = ScreenRegistry::open<frmMovPainelResultados>();
        processar();
        return tela;
    }
    // Looks only at the first series of the chart. QList::value gives a null pointer for a
    // position that does not exist and qobject_cast passes null through, so an empty chart, a
    // series of another kind or an i out of range all end in nullptr. Callers assert on that
    // before they use the result.
    static QBarSet* conjunto(frmMovPainelResultados* tela, frmMovPainelResultados::Grafico g, int i = 0) {
        const auto series = tela->grafico(g)->chart()->series();
        auto* barras = qobject_cast<QAbstractBarSeries*>(series.value(0));
        return barras ? barras->barSets().value(i) : nullptr;
    }
};

TEST_F(PainelTest, AbreComOsUltimos90DiasETodosOsVendedores) {
    frmMovPainelResultados* tela = abrir();
    fotografar(tela, "painel_resultados");
    EXPECT_EQ(tela->windowTitle(), "Painel de Resultados");
    EXPECT_EQ(controle<tarvio::ui::MaskedDateBox>(tela, "txtDe")->date(), kHoje.addDays(-90));
    EXPECT_EQ(controle<tarvio::ui::MaskedDateBox>(tela, "txtAte")->date(), kHoje);
    EXPECT_EQ(controle<tarvio::ui::ChoiceList>(tela, "cboVendedor")->currentText(), "SELECIONE");
    EXPECT_EQ(tela->keyHints(), QStringList({"F5 - Atualizar", "Esc - Fechar"}));
    // The board is the rule's answer for the filters on screen, and the demo gives
    // every chart something to show.
    const tarvio::painel::Painel& p = tela->painel();
    // The filter is first day, last day and salesperson code. Code 0 stands for all salespeople,
    // which is what the untouched "SELECIONE" entry has to mean.
    EXPECT_EQ(p.funil, tarvio::painel::funil({kHoje.addDays(-90), kHoje, 0}));
    // Etapa values double as positions in funil, from 0 to kEtapas - 1, hence the casts in both
    // directions.
    for (int e = 0; e < tarvio::painel::kEtapas; ++e)
        EXPECT_GT(p.funil[size_t(e)].quantidade, 0) << qPrintable(tarvio::painel::nomeDaEtapa(Etapa(e)));
    EXPECT_FALSE(p.meses.isEmpty());
    EXPECT_FALSE(p.concorrentes.isEmpty());
    EXPECT_GT(p.vendedores.size(), 1);
    // A lost quotation belongs to one motive. If one were counted under two motives, or under
    // none, this total would differ from the Perdidos stage of the funnel.
    qint64 perdas = 0;
    for (const auto& m : p.motivos)
        perdas += m.perdidos.quantidade;
    EXPECT_EQ(perdas, p.funil[size_t(Etapa::Perdidos)].quantidade);
    // Row 0 of these grids holds the column titles, so three salespeople give four rows and a
    // single row means an empty list.
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeVendedores")->rows(), int(p.vendedores.size()) + 1);
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows(), 1);
}

TEST_F(PainelTest, EnterNumaCaixaOuF5RecarregaComOsFiltros) {
    frmMovPainelResultados* tela = abrir();
    const qint64 todos = tela->painel().funil[0].quantidade;
    // The entry is found by its data, the salesperson code, and not by its place in the list, so
    // this is the same 2 that goes into the expected filter below.
    controle<tarvio::ui::ChoiceList>(tela, "cboVendedor")
        ->setCurrentIndex(controle<tarvio::ui::ChoiceList>(tela, "cboVendedor")->findData(2));
    controle<tarvio::ui::MaskedDateBox>(tela, "txtDe")->setFocus();
    QTest::keyClick(controle<tarvio::ui::MaskedDateBox>(tela, "txtDe"), Qt::Key_Return);
    const qint64 um = tela->painel().funil[0].quantidade;
    EXPECT_EQ(tela->painel().funil, tarvio::painel::funil({kHoje.addDays(-90), kHoje, 2}));
    // Strictly less, so the data must hold quotations of somebody other than salesperson 2 within
    // the 90 days.
    EXPECT_LT(um, todos);
    controle<tarvio::ui::MaskedDateBox>(tela, "txtDe")->setDate({2000, 1, 1});
    controle<tarvio::ui::MaskedDateBox>(tela, "txtAte")->setDate({2000, 1, 31});
    QTest::keyClick(controle<tarvio::ui::MaskedDateBox>(tela, "txtDe"), Qt::Key_F5);
    EXPECT_EQ(tela->painel().funil[0].quantidade, 0) << "a period with no quotation";
    // A box with no date is refused, and the board stays as it was.
    controle<tarvio::ui::MaskedDateBox>(tela, "txtAte")->clearDate();
    QTest::keyClick(controle<tarvio::ui::MaskedDateBox>(tela, "txtDe"), Qt::Key_F5);
    // value(0) gives an empty string when no message was shown, so a missing refusal fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(tarvio::test::messages().texts().value(0),
              QString::fromUtf8("Informe o período (DE: e ATÉ:) com datas válidas!"));
}

TEST_F(PainelTest, CliqueNumaBarraListaOsOrcamentosDela) {
    frmMovPainelResultados* tela = abrir();
    const auto& p = tela->painel();
    // The funnel is drawn bottom-up: its last bar is the first stage.
    QBarSet* funil = conjunto(tela, frmMovPainelResultados::Funil);
    ASSERT_NE(funil, nullptr);
    // Turns a stage into its bar position. With five stages numbered 0 to 4, for example, stage 3
    // would be bar 5 - 1 - 3 = 1.
    const int indiceGanhos = tarvio::painel::kEtapas - 1 - int(Etapa::Ganhos);
    // Emitting the signal stands in for the mouse: it exercises the handler and its translation
    // from bar to stage, but not the area of the bar that takes the click.
    emit funil->clicked(indiceGanhos);
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows() - 1,
              p.funil[size_t(Etapa::Ganhos)].quantidade);
    // The right count could still come from the wrong rows, so the status column is checked row by
    // row as well.
    for (int r = 1; r < controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows(); ++r)
        EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->textMatrix(r, 6).trimmed(), "SUC");
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->textMatrix(0, 1),
              QString::fromUtf8("Código"));

    QBarSet* motivos = conjunto(tela, frmMovPainelResultados::Motivos);
    ASSERT_NE(motivos, nullptr);
    // The 4 is the position of "Preço" in p.motivos. With six motives its bar is 6 - 1 - 4 = 1. If
    // the order of the motives changes, the 4 here and in the next check must change with it.
    emit motivos->clicked(int(p.motivos.size()) - 1 - 4); // "Preço", drawn bottom-up
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows() - 1, p.motivos[4].perdidos.quantidade);
    for (int r = 1; r < controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows(); ++r)
        EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->textMatrix(r, 7),
                  QString::fromUtf8("Preço"));

    // Enter on a salesperson's row lists that salesperson's quotations.
    controle<tarvio::ui::Grid>(tela, "GradeVendedores")->setFocus();
    // Grid row 1 matches p.vendedores[0] because the titles take row 0. That holds only while the
    // grid keeps the board's order, so it must not be sorted before this step.
    controle<tarvio::ui::Grid>(tela, "GradeVendedores")->setRow(1);
    controle<tarvio::ui::Grid>(tela, "GradeVendedores")->setCol(1);
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "GradeVendedores"), Qt::Key_Return);
    EXPECT_EQ(controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows() - 1, p.vendedores[0].orcamentos);
}

// At 1366x768 the axes show each stage and each motive whole, never cut with an
// ellipsis, and a count axis never shows the same number on two ticks. The screen
// gets what the main window leaves it at that size: less the menu, the toolbar and
// the status bar.
TEST_F(PainelTest, EixosMostramOsNomesInteirosENumerosSemRepetir) {
    frmMovPainelResultados* tela = abrir();
    // Leaves a maximised state first, so that the size asked for next is the one the window takes.
    tela->window()->showNormal();
    tela->window()->resize(1366, 600);
    processar();
    // Collects the visible texts drawn in a chart's scene, axis labels and titles alike. A label
    // wrapped over two lines carries a line break where the name has a space, so breaks become
    // spaces before the comparison: "A", break, "B" is read as "A B".
    const auto textos = [tela](frmMovPainelResultados::Grafico g) {
        QStringList out;
        for (QGraphicsItem* i : tela->grafico(g)->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible())
                out << t->toPlainText().replace(QChar::LineSeparator, ' ').replace('\n', ' ');
        return out;
    };
    using G = frmMovPainelResultados;
    QStringList nomes;
    for (int e = 0; e < tarvio::painel::kEtapas; ++e)
        nomes << tarvio::painel::nomeDaEtapa(Etapa(e));
    const QStringList funil = textos(G::Funil);
    for (const QString& n : nomes)
        EXPECT_TRUE(funil.contains(n)) << qPrintable(n) << " in " << qPrintable(funil.join('|'));
    const QStringList motivos = textos(G::Motivos);
    ASSERT_EQ(tela->painel().motivos.size(), 6);
    for (const auto& m : tela->painel().motivos)
        EXPECT_TRUE(motivos.contains(m.descricao))
            << qPrintable(m.descricao) << " in " << qPrintable(motivos.join('|'));
    // Both spellings of an ellipsis count as a cut label, three dots and the single character
    // U+2026. Concorrentes is not in this list, so its labels may be shortened.
    for (G::Grafico g : {G::Funil, G::Meses, G::Motivos, G::Vendedores})
        for (const QString& t : textos(g))
            EXPECT_FALSE(t.endsWith("...") || t.endsWith(QChar(0x2026))) << qPrintable(t);
    // Counts in whole steps: each tick of a count axis stands on a whole number.
    for (G::Grafico g : {G::Funil, G::Meses, G::Motivos, G::Concorrentes, G::Vendedores})
        for (QAbstractAxis* eixo : tela->grafico(g)->chart()->axes()) {
            // Category axes fail the cast and are skipped, and so is an axis titled "Taxa...",
            // which shows a rate and may have fractional ticks.
            auto* v = qobject_cast<QValueAxis*>(eixo);
            if (!v || v->titleText().startsWith("Taxa"))
                continue;
            // Ticks are evenly spaced with one interval fewer than ticks: 0 to 20 with 5 ticks
            // steps by 5 and passes, while 0 to 10 with 5 ticks steps by 2.5 and would repeat
            // numbers once rounded.
            const double passo = (v->max() - v->min()) / (v->tickCount() - 1);
            EXPECT_EQ(passo, std::round(passo)) << g << " " << qPrintable(v->titleText());
            // Zero is a whole number too, so an axis whose minimum equals its maximum gets past
            // the previous check and is caught here.
            EXPECT_GE(passo, 1) << g;
        }
}

TEST_F(PainelTest, GradeDeVendedoresOrdenaPeloTitulo) {
    frmMovPainelResultados* tela = abrir();
    tarvio::ui::Grid* g = controle<tarvio::ui::Grid>(tela, "GradeVendedores");
    // Needs two salespeople below the titles, otherwise the loops compare nothing.
    ASSERT_GT(g->rows(), 2);
    // The titles are row 0 of the model, not a separate header widget, so the click goes to the
    // viewport at the centre of that cell.
    const QRect titulo = g->visualRect(g->model()->index(0, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, titulo.center());
    // Starts at 2 so that the first pair is rows 1 and 2 and the title row stays out of it. Equal
    // counts are accepted in both directions.
    for (int r = 2; r < g->rows(); ++r)
        EXPECT_GE(g->textMatrix(r - 1, 2).toInt(), g->textMatrix(r, 2).toInt()) << "most quotations first";
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, titulo.center());
    for (int r = 2; r < g->rows(); ++r)
        EXPECT_LE(g->textMatrix(r - 1, 2).toInt(), g->textMatrix(r, 2).toInt()) << "turned round";
}

TEST_F(PainelTest, ExportaPngPdfEImprimeOPainel) {
    frmMovPainelResultados* tela = abrir();
    const QString png = rootDir() + "/funil.png";
    ASSERT_TRUE(tela->ExportarPNG(frmMovPainelResultados::Funil, png));
    const QImage imagem(png);
    EXPECT_EQ(imagem.size(), frmMovPainelResultados::tamanhoPNG());

    const QString pdf = rootDir() + "/motivos.pdf";
    ASSERT_TRUE(tela->ExportarPDF(frmMovPainelResultados::Motivos, pdf));
    // Relies on the pdfinfo command being installed: waitForFinished returns false when the
    // program cannot start, and the test stops there.
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_EQ(info.exitCode(), 0) << qPrintable(saida);
    // The line break after the 1 keeps 10 or 12 pages from matching.
    EXPECT_TRUE(saida.contains(QRegularExpression("Pages:\\s+1\n"))) << qPrintable(saida);
    // A4 landscape in points: 297 mm / 25.4 * 72 = 841.89 and 210 mm gives 595.276. Either the
    // rounded or the exact form is accepted.
    EXPECT_TRUE(saida.contains("842 x 595") || saida.contains("841.89 x 595.276")) << qPrintable(saida);
    // The filters go in the title.
    EXPECT_TRUE(
        saida.contains(QStringLiteral("Motivos das Perdas - %1 a %2 - Vendedor: TODOS")
                           .arg(kHoje.addDays(-90).toString("dd/MM/yyyy"), kHoje.toString("dd/MM/yyyy"))))
        << qPrintable(saida);

    QDir().mkpath(rootDir() + "/pdf");
    // Must be in place before the button is clicked, so that the request is recorded here and its
    // title, orientation and file can be inspected.
    auto preview = std::make_shared<tarvio::ui::ScriptedPrintPreviewService>(rootDir() + "/pdf");
    tarvio::test::instalar(preview);
    QTest::mouseClick(controle<tarvio::ui::ImageButton>(tela, "btnImprimir"), Qt::LeftButton);
    ASSERT_EQ(preview->requests().size(), 1);
    EXPECT_EQ(preview->requests()[0].title, "Painel de Resultados");
    EXPECT_EQ(preview->requests()[0].orientation, QPageLayout::Landscape);
    // QFileInfo reports size 0 for a file that does not exist, so this also fails when no PDF was
    // written.
    EXPECT_GT(QFileInfo(preview->requests()[0].pdfFile).size(), 5000);
}

// The quotation of a drill-down row: its salesperson works on it as from the agenda;
// anyone else only reads it and comes back to the board.
TEST_F(PainelTest, LinhaDoDetalheAbreOResultadoSoParaLerQuandoNaoEDoVendedor) {
    frmMovPainelResultados* tela = abrir();
    Recorte perdidos;
    perdidos.tipo = Recorte::Tipo::Etapa;
    perdidos.etapa = Etapa::Perdidos;
    tela->Detalhar(perdidos);
    // Finds the first row whose salesperson is not the one with code 1, so the read-only checks
    // rely on code 1 being the logged-in one. Row 0 is the titles, which leaves 0 free to mean
    // that none was found.
    const int alheia = [&] {
        for (int r = 1; r < controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows(); ++r)
            if (controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->textMatrix(r, 4).trimmed() !=
                valor("select Nome from Cad_Vendedores where Codigo=1").toString().trimmed())
                return r;
        return 0;
    }();
    ASSERT_GT(alheia, 0);
    const QString codigo = controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->textMatrix(alheia, 0);
    controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->setFocus();
    controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->setRow(alheia);
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "GradeDetalhe"), Qt::Key_Return);
    processar();
    auto* detalhes = ScreenRegistry::find<frmMovOrcamentosDetalhes>();
    ASSERT_NE(detalhes, nullptr);
    EXPECT_TRUE(detalhes->somenteLeitura());
    EXPECT_EQ(detalhes->findChild<QLineEdit*>("txtCodigoOrcamento")->text().trimmed(), codigo);
    EXPECT_FALSE(detalhes->findChild<QWidget*>("btnSalvar")->isEnabled());
    // A lost sale, shown as it was recorded.
    EXPECT_TRUE(detalhes->findChild<QRadioButton*>("optFracassou")->isChecked());
    EXPECT_TRUE(detalhes->findChild<QWidget*>("fraFracassou")->isVisibleTo(detalhes));
    const QVariant antes = valor("select Situacao from Mov_Agenda where Codigo=? and Tipo='O'", {codigo});
    // The button is disabled, so Salvar is called directly: the refusal has to be in the method
    // itself, not just in the state of the button.
    detalhes->Salvar();
    EXPECT_EQ(valor("select Situacao from Mov_Agenda where Codigo=? and Tipo='O'", {codigo}), antes);
    // Esc goes to the widget with the focus, as it would from the keyboard. focusWidget() may be
    // null, and then the screen itself receives it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : detalhes, Qt::Key_Escape);
    processar();
    EXPECT_EQ(ScreenRegistry::find<frmMovOrcamentosDetalhes>(), nullptr);
    EXPECT_EQ(ScreenRegistry::find<frmMovOrcamentos>(), nullptr) << "not the daily agenda";
    EXPECT_NE(ScreenRegistry::find<frmMovPainelResultados>(), nullptr);

    // One of the logged-in salesperson's own: the outcome screen as the agenda opens it.
    tela->Detalhar(perdidos);
    // Takes the lowest code among the salesperson's own lost quotations. The date limit repeats
    // the board's opening filter, since an older quotation would not be in the detail grid. With
    // no match, min() gives null, the text is empty and the assertion on linha is meant to stop
    // the test.
    const QString meu =
        valor("select min(o.Codigo) from Cad_Orcamentos o inner join Mov_Agenda m on "
              "m.Codigo=o.Codigo and m.Tipo='O' where o.Codigo_Vendedor=? and m.Situacao='FRA' "
              "and o.Data_Orcamento>=?",
              {Module1::glngCodigoVendedor, kHoje.addDays(-90)})
            .toString();
    int linha = 0;
    for (int r = 1; r < controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->rows(); ++r)
        if (controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->textMatrix(r, 0) == meu)
            linha = r;
    ASSERT_GT(linha, 0) << qPrintable(meu);
    controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->setFocus();
    controle<tarvio::ui::Grid>(tela, "GradeDetalhe")->setRow(linha);
    QTest::keyClick(controle<tarvio::ui::Grid>(tela, "GradeDetalhe"), Qt::Key_Return);
    processar();
    detalhes = ScreenRegistry::find<frmMovOrcamentosDetalhes>();
    ASSERT_NE(detalhes, nullptr);
    EXPECT_FALSE(detalhes->somenteLeitura());
    EXPECT_TRUE(detalhes->findChild<QWidget*>("btnSalvar")->isEnabled());
}

} // namespace
