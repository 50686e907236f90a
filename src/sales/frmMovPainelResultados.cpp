/*
 * Shows the results of quotations for a period and salesperson as five charts, a grid of
 * salespeople and a list of the quotations behind them. Atualizar reads the filter boxes into
 * m_filtro, loads the totals into m_painel and rebuilds each chart and the salespeople grid from
 * it. A click on a bar or a choice in that grid builds a Recorte, which Detalhar turns into the
 * lower list, and a row chosen there opens the quotation. The handlers find their data in m_painel
 * by bar position, so its lists must not change order or length without the charts being rebuilt.
 * Export and printing draw the charts as they stand on the screen.
 */
#include "sales/frmMovPainelResultados.h"

#include "core/Formatters.h"
#include "core/Module1.h"
#include "core/Relogio.h"
#include "core/Services.h"
#include "core/clsDados.h"
#include "sales/frmMovOrcamentosDetalhes.h"
#include "sales/frmMovOrcamentosRetorno.h"
#include "shared/clsComponentes.h"
#include "shared/clsFuncoes.h"
#include "ui/ChoiceList.h"
#include "ui/Grid.h"
#include "ui/Grids.h"
#include "ui/ImageButton.h"
#include "ui/MaskedDateBox.h"
#include "ui/PrintPreviewService.h"
#include "ui/Theme.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

using tarvio::painel::Etapa;
using tarvio::painel::Recorte;
using tarvio::ui::Grid;

namespace {

// The columns of GradeVendedores, as its titles give them; 0 is the salesperson's code.
enum class ColunaVendedor { Codigo, Nome, Orcamentos, Taxa, ValorGanho, Atrasados };

// Readable on the dark background: light bars, white text.
const QColor kGanho{102, 187, 106};
const QColor kPerdido{239, 83, 80};
// For charts that do not set won against lost by colour: the funnel and the competitors.
const QColor kLaranja = tarvio::ui::theme::kFrameCaption;
const QColor kTaxa{100, 181, 246};

// Indexed by Grafico, so the order here must follow that enum. The titles also serve as accessible
// names, as the first part of the export headings and as suggested file names.
const char* const kTitulos[] = {"Funil do Período", "Ganhos e Perdidos por Mês", "Motivos das Perdas",
                                "Concorrentes que Venceram", "Resultados por Vendedor"};

QString moeda(double valor) {
    return QStringLiteral("R$ ") + tarvio::formatters::FormataMoeda(valor);
}

QString quantidadeEValor(const QString& nome, const tarvio::painel::Total& t) {
    return QStringLiteral("%1: %2 orçamento(s), %3").arg(nome).arg(t.quantidade).arg(moeda(t.valor));
}

// Takes a fraction, not a percentage: 0.375 gives "37,5%", with one decimal and a decimal comma.
QString porcento(double taxa) {
    return QString::number(taxa * 100, 'f', 1).replace('.', ',') + QStringLiteral("%");
}

// The bars' hover signals tell which bar but not where, so the tip goes to the mouse's position.
void dica(const QString& texto) {
    QToolTip::showText(QCursor::pos(), texto);
}

QChart* novoGrafico(const QString& titulo) {
    auto* chart = new QChart;
    // The theme comes first: setting it rewrites the chart's brushes and fonts, and would undo the
    // colours chosen below.
    chart->setTheme(QChart::ChartThemeDark);
    chart->setBackgroundBrush(tarvio::ui::theme::kBackground);
    chart->setTitle(titulo);
    chart->setTitleBrush(tarvio::ui::theme::kText);
    QFont f = chart->titleFont();
    f.setBold(true);
    chart->setTitleFont(f);
    // Without animation the bars have their final size at once, so a chart drawn to a file or page
    // just after a refresh is complete.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setLabelColor(tarvio::ui::theme::kText);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Gives an axis the screen's text colour and a title at 85% of its usual size. The title's font is
// copied, changed and set back, since titleFont returns a copy.
void eixo(QAbstractAxis* a, const QString& titulo) {
    a->setTitleText(titulo);
    a->setTitleBrush(tarvio::ui::theme::kText);
    a->setLabelsBrush(tarvio::ui::theme::kText);
    QFont f = a->titleFont();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    a->setTitleFont(f);
}

// Builds the axis of counts from 0 up to the first multiple of the step that reaches maximo. A
// maximum of 37 gives step 10 and ticks 0, 10, 20, 30, 40; a maximum of 0 is taken as 1, so an
// empty chart still has a range.
QValueAxis* eixoDeQuantidade(qint64 maximo, const QString& titulo = QStringLiteral("Quantidade")) {
    auto* a = new QValueAxis;
    a->setLabelFormat(QStringLiteral("%.0f"));
    // Counts go in whole steps (1, 2 or 5 times a power of ten, four or fewer of them
    // up to the top), so no two ticks read the same number.
    const qint64 alto = std::max<qint64>(1, maximo);
    // The step climbs 1, 2, 5, 10, 20, 50 and stops at the first whose fourfold reaches the
    // maximum. For 37: 5 gives 20, too little, and 10 gives 40, enough. The inner test is repeated
    // because the right step may be met in the middle of a round of 1, 2, 5.
    qint64 passo = 1;
    for (qint64 base = 1; passo * 4 < alto; base *= 10)
        for (qint64 m : {1, 2, 5})
            if (passo * 4 < alto)
                passo = m * base;
    // Rounds up to a whole number of steps by integer division: (37 + 9) / 10 * 10 is 40. The top
    // is then a tick itself, and the tick count below is exact: 40 / 10 + 1 = 5.
    const qint64 topo = (alto + passo - 1) / passo * passo;
    a->setRange(0, double(topo));
    a->setTickCount(int(topo / passo) + 1);
    eixo(a, titulo);
    return a;
}

// The darker border keeps neighbouring bars, and the two parts of a stacked one, apart. The label
// colour matters only where the series shows its labels, as barras makes it do.
QBarSet* novoConjunto(const QString& nome, const QColor& cor) {
    auto* s = new QBarSet(nome);
    s->setColor(cor);
    s->setBorderColor(cor.darker(130));
    s->setLabelColor(tarvio::ui::theme::kText);
    return s;
}

// A category's name on lines of a few words: the axis gives each label a fixed room
// and cuts what does not fit with an ellipsis, but it lays out lines whole. Beside
// the bars (categories on the left) the room is short and wide: one line holds about
// 22 letters; under them it is narrow and tall.
QString emLinhas(const QString& nome, int letrasPorLinha) {
    // Fills each line greedily. With 12 letters, "Preço acima do mercado" becomes "Preço acima"
    // (11) and "do mercado" (10), since adding " do" to the first would make 14. A word longer
    // than the limit is not split: it stands alone on its line.
    QStringList linhas;
    for (const QString& palavra : nome.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!linhas.isEmpty() && linhas.last().size() + 1 + palavra.size() <= letrasPorLinha)
            linhas.last() += QLatin1Char(' ') + palavra;
        else
            linhas << palavra;
    }
    // Escaped only after the lines are made, so that an "&" counts as one letter and not as the
    // five of its entity. It must also precede the join, or the line breaks themselves would be
    // escaped.
    for (QString& l : linhas)
        l = l.toHtmlEscaped();
    return linhas.join(QStringLiteral("<br>"));
}

// The categories' axis: names on lines, in a smaller letter than the values'.
QBarCategoryAxis* eixoDeCategorias(const QStringList& nomes, const QString& titulo, bool aoLado) {
    // With aoLado the categories stand left of horizontal bars and get 22 letters a line; below
    // upright bars they get 12.
    auto* a = new QBarCategoryAxis;
    for (const QString& n : nomes)
        a->append(emLinhas(n, aoLado ? 22 : 12));
    eixo(a, titulo);
    QFont f = a->labelsFont();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    a->setLabelsFont(f);
    return a;
}

// One set of bars by category, with their axes and no legend; horizontal bars put the
// categories on the left.
void barras(QChart* chart, QAbstractBarSeries* serie, QBarSet* conjunto, const QStringList& categorias,
            const QString& tituloCategorias, qint64 maximo, const QString& tituloQuantidade,
            bool horizontal) {
    // The set passes to the series, and the series and both axes to the chart, so nothing here is
    // freed by hand. Series and axes must be in the chart before attachAxis, which otherwise fails
    // and leaves the bars without that scale.
    serie->append(conjunto);
    serie->setLabelsVisible(true);
    chart->addSeries(serie);
    QBarCategoryAxis* categoria = eixoDeCategorias(categorias, tituloCategorias, horizontal);
    QValueAxis* quantidade = eixoDeQuantidade(maximo, tituloQuantidade);
    chart->addAxis(categoria, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(quantidade, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    serie->attachAxis(categoria);
    serie->attachAxis(quantidade);
    chart->legend()->hide();
}

// A new chart in place of the view's old one (the view owns it).
void trocar(QChartView* view, QChart* chart) {
    // setChart hands the former chart back to the caller, who must delete it. It is deleted only
    // once the view has let go of it, and its series, sets and axes go with it, along with the
    // hover and click connections made on them.
    QChart* antigo = view->chart();
    view->setChart(chart);
    delete antigo;
}

} // namespace

// Builds the screen from top to bottom: filter row, then a splitter with the charts and
// salespeople grid above and the quotations' list below. The charts start empty and are filled by
// the Form_Load call at the end.
frmMovPainelResultados::frmMovPainelResultados(QWidget* parent) : tarvio::ui::Screen(parent) {
    setObjectName(QStringLiteral("frmMovPainelResultados"));
    setWindowTitle(QStringLiteral("Painel de Resultados"));
    QVBoxLayout* esquerda = workArea();

    auto* filtro = new QHBoxLayout;
    // Puts a label and its box side by side in the filter row and ties them as buddies.
    const auto rotulo = [this, filtro](const QString& nome, const QString& texto, QWidget* caixa) {
        auto* l = new QLabel(texto, body());
        l->setObjectName(nome);
        l->setBuddy(caixa);
        filtro->addWidget(l);
        filtro->addWidget(caixa);
    };
    txtDe = new tarvio::ui::MaskedDateBox(QStringLiteral("txtDe"), body());
    txtDe->setFixedWidth(100);
    txtAte = new tarvio::ui::MaskedDateBox(QStringLiteral("txtAte"), body());
    txtAte->setFixedWidth(100);
    cboVendedor = new tarvio::ui::ChoiceList(QStringLiteral("cboVendedor"), body());
    cboVendedor->setMinimumWidth(260);
    rotulo(QStringLiteral("LabelDe"), QStringLiteral("DE:"), txtDe);
    filtro->addSpacing(12);
    rotulo(QStringLiteral("LabelAte"), QString::fromUtf8("ATÉ:"), txtAte);
    filtro->addSpacing(12);
    rotulo(QStringLiteral("LabelVendedor"), QStringLiteral("Vendedor:"), cboVendedor);
    filtro->addStretch(1);
    esquerda->addLayout(filtro);

    auto* divisor = new QSplitter(Qt::Vertical, body());
    divisor->setObjectName(QStringLiteral("divisorPainel"));
    // Neither half can be dragged down to nothing.
    divisor->setChildrenCollapsible(false);
    auto* quadro = new QWidget(divisor);
    auto* grade = new QGridLayout(quadro);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(4);
    // The position g is both the index in kTitulos and the Grafico value, so one loop can make all
    // the views.
    for (int g = 0; g < kGraficos; ++g) {
        // Made with its chart: a view made bare makes one of its own that setChart
        // would leave behind.
        auto* view = new QChartView(novoGrafico(QString::fromUtf8(kTitulos[g])), quadro);
        view->setObjectName(QStringLiteral("grafico%1").arg(g));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(240, 170);
        view->setFocusPolicy(Qt::StrongFocus);
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        view->setAccessibleName(QString::fromUtf8(kTitulos[g]));
        // The actions belong to the view and know the chart by its number, not by a pointer. They
        // therefore still work after trocar has replaced the chart.
        auto* png = new QAction(QStringLiteral("Exportar imagem (PNG)..."), view);
        connect(png, &QAction::triggered, this, [this, g] { ExportarComDialogo(Grafico(g), false); });
        auto* pdf = new QAction(QStringLiteral("Exportar PDF..."), view);
        connect(pdf, &QAction::triggered, this, [this, g] { ExportarComDialogo(Grafico(g), true); });
        view->addAction(png);
        view->addAction(pdf);
        m_graficos[size_t(g)] = view;
    }
    GradeVendedores = tarvio::ui::newGrid(QStringLiteral("GradeVendedores"), quadro, 0);
    grade->addWidget(m_graficos[Funil], 0, 0);
    grade->addWidget(m_graficos[Meses], 0, 1);
    grade->addWidget(m_graficos[Motivos], 0, 2);
    grade->addWidget(m_graficos[Concorrentes], 1, 0);
    grade->addWidget(m_graficos[Vendedores], 1, 1);
    grade->addWidget(GradeVendedores, 1, 2);
    GradeDetalhe = tarvio::ui::newGrid(QStringLiteral("GradeDetalhe"), divisor, 0);
    divisor->addWidget(quadro);
    divisor->addWidget(GradeDetalhe);
    // Extra height is shared three to one in favour of the charts.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 1);
    esquerda->addWidget(divisor, 1);
    setFirstFocus(txtDe);

    btnAtualizar =
        operation(QStringLiteral("btnAtualizar"), QStringLiteral("pesquisar"), QStringLiteral("Atualizar"),
                  Qt::Key_F5, QStringLiteral("Atualizar"), [this] { Atualizar(); });
    btnImprimir = operation(QStringLiteral("btnImprimir"), QStringLiteral("imprimir"),
                            QStringLiteral("Imprimir"), 0, {}, [this] { Imprimir(); });
    btnFechar = closeOperation();

    tarvio::ui::onRowChosen(GradeDetalhe, this, [this](int linha) { AbrirOrcamento(linha); });
    tarvio::ui::onRowChosen(GradeVendedores, this, [this](int linha) {
        Recorte r;
        // The overdue column lists the overdue follow-ups; any other the salesperson's quotations.
        r.tipo = GradeVendedores->col() == int(ColunaVendedor::Atrasados) ? Recorte::Tipo::Atrasados
                                                                          : Recorte::Tipo::Vendedor;
        // The code comes from the row and not from its position in m_painel.vendedores, so the
        // choice does not depend on the sort order.
        r.vendedor = tarvio::ui::codigoDaLinha(GradeVendedores, linha);
        Detalhar(r);
    });
    // Only the title row sorts, and not by column 0, which holds the code at zero width.
    connect(GradeVendedores, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.row() == 0 && i.column() > 0)
            OrdenarVendedores(i.column());
    });

    // Must stay last: it fills the boxes and runs Atualizar, which needs the charts and both grids
    // to exist.
    Form_Load();
}

// Fills the salespeople's list, puts in the default period and loads the results at once, so the
// screen opens with data. The dates must be set before Atualizar, which refuses to run without two
// valid ones.
void frmMovPainelResultados::Form_Load() {
    Funcoes().LimpaCampos(this);
    Componentes().ComboCarrega(this, cboVendedor, QStringLiteral("Codigo,Nome"),
                               QStringLiteral("Cad_Vendedores"), {}, QStringLiteral("Nome"));
    const tarvio::painel::Filtro padrao = tarvio::painel::filtroPadrao(tarvio::hoje());
    txtDe->setDate(padrao.de);
    txtAte->setDate(padrao.ate);
    Atualizar();
}

bool frmMovPainelResultados::keyPressedFirst(QKeyEvent* event) {
    // Enter in a filter box refreshes; on a grid it chooses the row (the grid's own).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (focusWidget() == txtDe || focusWidget() == txtAte || focusWidget() == cboVendedor)) {
        // Comes before Atualizar because that reads the boxes: an edit still under way has to be
        // settled first.
        finishPendingEdit();
        Atualizar();
        return true;
    }
    return tarvio::ui::Screen::keyPressedFirst(event);
}

// Applies the boxes' filter and rebuilds everything shown. With an invalid date it stops before
// touching m_filtro or m_painel, so the former results stay on the screen and remain usable.
void frmMovPainelResultados::Atualizar() {
    const QDate de = txtDe->date();
    const QDate ate = txtAte->date();
    if (!de.isValid() || !ate.isValid()) {
        tarvio::services::message(QString::fromUtf8("Informe o período (DE: e ATÉ:) com datas válidas!"),
                                  tarvio::MsgIcon::Critical);
        (de.isValid() ? txtAte : txtDe)->setFocus();
        return;
    }
    // Kept as the filter in force. Detalhar uses this copy, so a date typed later but not yet
    // applied does not make the list disagree with the charts. A salesperson code of 0 or less
    // stands for all of them.
    m_filtro = {de, ate, Componentes().ComboCodigoRetorna(this, cboVendedor)};
    m_painel = tarvio::painel::carregar(m_filtro, tarvio::hoje());
    // The order among these calls is free, as each only reads m_painel, but all must follow the
    // load: handlers of charts left over from the former data would point at the wrong entries.
    CarregarFunil();
    CarregarMeses();
    CarregarMotivos();
    CarregarConcorrentes();
    CarregarVendedores();
    PreencherGradeVendedores();
    // The old list answered a click made under the former filter. Only the title row remains until
    // the next one.
    GradeDetalhe->clear();
    GradeDetalhe->setRows(1);
}

// Draws one horizontal bar per stage with its count. A hover adds the value and a click lists the
// stage's quotations.
void frmMovPainelResultados::CarregarFunil() {
    QChart* chart = novoGrafico(QString::fromUtf8(kTitulos[Funil]));
    auto* serie = new QHorizontalBarSeries;
    QBarSet* conjunto = novoConjunto(QStringLiteral("Orçamentos"), kLaranja);
    QStringList categorias;
    qint64 maximo = 0;
    // Drawn bottom-up: the first stage goes last, so it stands on top.
    for (int i = tarvio::painel::kEtapas - 1; i >= 0; --i) {
        const auto& t = m_painel.funil[size_t(i)];
        *conjunto << double(t.quantidade);
        categorias << tarvio::painel::nomeDaEtapa(Etapa(i));
        maximo = std::max(maximo, t.quantidade);
    }
    // Turns a bar's position back into its stage, undoing the reversed loop: bar 0, at the bottom,
    // is stage kEtapas - 1, and the top bar is stage 0.
    const auto etapa = [](int indice) { return Etapa(tarvio::painel::kEtapas - 1 - indice); };
    // Reads m_painel when the mouse arrives, not when the chart is drawn. There is a bar for every
    // stage, so the position needs no range check here, unlike in the charts whose lists vary in
    // length.
    connect(conjunto, &QBarSet::hovered, this, [this, etapa](bool dentro, int indice) {
        if (dentro)
            dica(quantidadeEValor(tarvio::painel::nomeDaEtapa(etapa(indice)),
                                  m_painel.funil[size_t(etapa(indice))]));
    });
    connect(conjunto, &QBarSet::clicked, this, [this, etapa](int indice) {
        Recorte r;
        r.tipo = Recorte::Tipo::Etapa;
        r.etapa = etapa(indice);
        Detalhar(r);
    });
    barras(chart, serie, conjunto, categorias, QStringLiteral("Etapa"), maximo, QStringLiteral("Quantidade"),
           true);
    trocar(m_graficos[Funil], chart);
}

// Stacks won and lost quotations month by month and lays the success rate over them as a line with
// its own scale on the right.
void frmMovPainelResultados::CarregarMeses() {
    QChart* chart = novoGrafico(QString::fromUtf8(kTitulos[Meses]));
    auto* serie = new QStackedBarSeries;
    QBarSet* ganhos = novoConjunto(QStringLiteral("Ganhos"), kGanho);
    QBarSet* perdidos = novoConjunto(QStringLiteral("Perdidos"), kPerdido);
    auto* taxa = new QLineSeries;
    taxa->setName(QStringLiteral("Taxa de acerto (%)"));
    taxa->setColor(kTaxa);
    taxa->setPointsVisible(true);
    QStringList categorias;
    qint64 maximo = 0;
    for (qsizetype i = 0; i < m_painel.meses.size(); ++i) {
        const auto& m = m_painel.meses[i];
        *ganhos << double(m.ganhos.quantidade);
        *perdidos << double(m.perdidos.quantidade);
        // On a category axis the category i is centred at x = i, so this point falls on the middle
        // of its month's bar. The rate goes from fraction to percentage to suit the 0 to 100 axis:
        // 0.4 is drawn at 40.
        taxa->append(double(i), m.taxa() * 100);
        // The month takes two digits, so 3 reads 03. The year keeps the same month of two years
        // apart, as a category axis accepts each name only once.
        categorias << QStringLiteral("%1/%2").arg(m.mes, 2, 10, QLatin1Char('0')).arg(m.ano);
        // The parts stand on each other, so the scale must hold their sum: 8 won and 5 lost need
        // 13.
        maximo = std::max(maximo, m.ganhos.quantidade + m.perdidos.quantidade);
    }
    // Both sets share the handlers; a flag captured by value tells each whether it speaks for the
    // won or the lost.
    for (QBarSet* s : {ganhos, perdidos}) {
        const bool ganho = s == ganhos;
        connect(s, &QBarSet::hovered, this, [this, ganho](bool dentro, int i) {
            if (!dentro || i < 0 || i >= m_painel.meses.size())
                return;
            const auto& m = m_painel.meses[i];
            dica(quantidadeEValor(ganho ? QStringLiteral("Ganhos") : QStringLiteral("Perdidos"),
                                  ganho ? m.ganhos : m.perdidos) +
                 QStringLiteral("\nTaxa de acerto: ") + porcento(m.taxa()));
        });
        connect(s, &QBarSet::clicked, this, [this, ganho](int i) {
            if (i < 0 || i >= m_painel.meses.size())
                return;
            Recorte r;
            r.tipo = ganho ? Recorte::Tipo::MesGanhos : Recorte::Tipo::MesPerdidos;
            r.ano = m_painel.meses[i].ano;
            r.mes = m_painel.meses[i].mes;
            Detalhar(r);
        });
        serie->append(s);
    }
    // The line's point is in percent while porcento expects a fraction: y = 62.5 becomes 0.625 and
    // reads "62,5%".
    connect(taxa, &QLineSeries::hovered, this, [](const QPointF& p, bool dentro) {
        if (dentro)
            dica(QStringLiteral("Taxa de acerto: ") + porcento(p.y() / 100));
    });
    // Both series go in before any axis is attached. They share the months below, but the bars are
    // measured on the left axis and the line on the right one; attaching the line to the counts
    // would distort it.
    chart->addSeries(serie);
    chart->addSeries(taxa);
    auto* x = new QBarCategoryAxis;
    x->append(categorias);
    eixo(x, QString::fromUtf8("Mês"));
    QValueAxis* y = eixoDeQuantidade(maximo);
    auto* y2 = new QValueAxis;
    // Fixed and not fitted to the data, so the line's height means the same after every refresh.
    y2->setRange(0, 100);
    // The doubled sign prints a single "%" after the number.
    y2->setLabelFormat(QStringLiteral("%.0f%%"));
    eixo(y2, QStringLiteral("Taxa de acerto"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(y2, Qt::AlignRight);
    serie->attachAxis(x);
    serie->attachAxis(y);
    taxa->attachAxis(x);
    taxa->attachAxis(y2);
    trocar(m_graficos[Meses], chart);
}

void frmMovPainelResultados::CarregarMotivos() {
    QChart* chart = novoGrafico(QString::fromUtf8(kTitulos[Motivos]));
    // Across, as the competitors: the motives' names have the chart's side to stand in.
    auto* serie = new QHorizontalBarSeries;
    QBarSet* conjunto = novoConjunto(QStringLiteral("Perdidos"), kPerdido);
    QStringList categorias;
    qint64 maximo = 0;
    // An empty list is fine: the signed index starts at -1, the loop does not run and the chart
    // shows bare axes.
    const auto& lista = m_painel.motivos;
    // Drawn bottom-up: the first motive goes last, so it stands on top.
    for (qsizetype i = lista.size() - 1; i >= 0; --i) {
        *conjunto << double(lista[i].perdidos.quantidade);
        categorias << lista[i].descricao;
        maximo = std::max(maximo, lista[i].perdidos.quantidade);
    }
    // Undoes the reversed loop: with four motives, bar 0 is entry 3 and bar 3 is entry 0.
    const auto item = [this](int indice) { return m_painel.motivos.size() - 1 - indice; };
    connect(conjunto, &QBarSet::hovered, this, [this, item](bool dentro, int i) {
        // Checked on the converted position, which covers both ends: a bar number too high comes
        // out negative, and a negative one comes out past the end.
        const qsizetype k = item(i);
        if (dentro && k >= 0 && k < m_painel.motivos.size())
            dica(quantidadeEValor(m_painel.motivos[k].descricao, m_painel.motivos[k].perdidos));
    });
    connect(conjunto, &QBarSet::clicked, this, [this, item](int i) {
        const qsizetype k = item(i);
        if (k < 0 || k >= m_painel.motivos.size())
            return;
        Recorte r;
        r.tipo = Recorte::Tipo::Motivo;
        // The slice carries the motive's code; its description serves only for display.
        r.motivo = m_painel.motivos[k].codigo;
        Detalhar(r);
    });
    barras(chart, serie, conjunto, categorias, QStringLiteral("Motivo"), maximo, QStringLiteral("Perdidos"),
           true);
    trocar(m_graficos[Motivos], chart);
}

// Built like the motives' chart, bottom-up and with the same reversed positions, but a click needs
// more care because one entry may gather several competitors.
void frmMovPainelResultados::CarregarConcorrentes() {
    QChart* chart = novoGrafico(QString::fromUtf8(kTitulos[Concorrentes]));
    auto* serie = new QHorizontalBarSeries;
    QBarSet* conjunto = novoConjunto(QStringLiteral("Perdidos"), kLaranja);
    QStringList categorias;
    qint64 maximo = 0;
    const auto& lista = m_painel.concorrentes;
    for (qsizetype i = lista.size() - 1; i >= 0; --i) {
        *conjunto << double(lista[i].perdidos.quantidade);
        categorias << lista[i].nome;
        maximo = std::max(maximo, lista[i].perdidos.quantidade);
    }
    const auto item = [this](int indice) { return m_painel.concorrentes.size() - 1 - indice; };
    connect(conjunto, &QBarSet::hovered, this, [this, item](bool dentro, int i) {
        const qsizetype k = item(i);
        if (dentro && k >= 0 && k < m_painel.concorrentes.size())
            dica(quantidadeEValor(m_painel.concorrentes[k].nome, m_painel.concorrentes[k].perdidos));
    });
    connect(conjunto, &QBarSet::clicked, this, [this, item](int i) {
        const qsizetype k = item(i);
        if (k < 0 || k >= m_painel.concorrentes.size())
            return;
        Recorte r;
        r.tipo = Recorte::Tipo::Concorrente;
        r.concorrente = m_painel.concorrentes[k].codigo;
        // Code 0 names no one competitor, so the slice also takes the codes that have bars of
        // their own. With entries 7, 3 and 0 on the chart, concorrentesMostrados gets 7 and 3.
        if (r.concorrente == 0) // "Outros": every competitor not shown apart
            for (const auto& c : m_painel.concorrentes)
                if (c.codigo > 0)
                    r.concorrentesMostrados << c.codigo;
        Detalhar(r);
    });
    barras(chart, serie, conjunto, categorias, QStringLiteral("Concorrente"), maximo,
           QStringLiteral("Vendas perdidas"), true);
    trocar(m_graficos[Concorrentes], chart);
}

// Draws each salesperson's won and lost counts side by side, in the present order of
// m_painel.vendedores. OrdenarVendedores calls it again after changing that order.
void frmMovPainelResultados::CarregarVendedores() {
    QChart* chart = novoGrafico(QString::fromUtf8(kTitulos[Vendedores]));
    auto* serie = new QBarSeries;
    QBarSet* ganhos = novoConjunto(QStringLiteral("Ganhos"), kGanho);
    QBarSet* perdidos = novoConjunto(QStringLiteral("Perdidos"), kPerdido);
    QStringList categorias;
    qint64 maximo = 0;
    for (const auto& v : m_painel.vendedores) {
        *ganhos << double(v.ganhos);
        *perdidos << double(v.perdidos);
        categorias << v.nome;
        // The bars stand side by side and not stacked, so the scale needs only the tallest single
        // one: 8 won and 5 lost need 8, not 13.
        maximo = std::max({maximo, v.ganhos, v.perdidos});
    }
    // Won and lost bars answer alike: the tip sums up the salesperson, and a click lists that
    // person's quotations whichever bar was hit.
    for (QBarSet* s : {ganhos, perdidos}) {
        connect(s, &QBarSet::hovered, this, [this](bool dentro, int i) {
            if (!dentro || i < 0 || i >= m_painel.vendedores.size())
                return;
            const auto& v = m_painel.vendedores[i];
            dica(QStringLiteral("%1\nOrçamentos: %2\nGanhos: %3, perdidos: %4 (taxa %5)\nValor ganho: %6\n"
                                "Atrasados hoje: %7")
                     .arg(v.nome)
                     .arg(v.orcamentos)
                     .arg(v.ganhos)
                     .arg(v.perdidos)
                     .arg(porcento(v.taxa()), moeda(v.valorGanho))
                     .arg(v.atrasados));
        });
        connect(s, &QBarSet::clicked, this, [this](int i) {
            if (i < 0 || i >= m_painel.vendedores.size())
                return;
            Recorte r;
            r.tipo = Recorte::Tipo::Vendedor;
            r.vendedor = m_painel.vendedores[i].codigo;
            Detalhar(r);
        });
        serie->append(s);
    }
    chart->addSeries(serie);
    QBarCategoryAxis* x = eixoDeCategorias(categorias, QStringLiteral("Vendedor"), false);
    QValueAxis* y = eixoDeQuantidade(maximo);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    trocar(m_graficos[Vendedores], chart);
}

// Rewrites the whole grid from m_painel.vendedores, in its present order, with one row per
// salesperson below the title row.
void frmMovPainelResultados::PreencherGradeVendedores() {
    // Titles and widths follow the order of ColunaVendedor. A new column needs an entry in all
    // three, or texts and widths slip.
    const QStringList titulos = {QString(),
                                 QStringLiteral("Vendedor"),
                                 QStringLiteral("Orçamentos"),
                                 QStringLiteral("Taxa"),
                                 QStringLiteral("Valor Ganho"),
                                 QStringLiteral("Atrasados")};
    const int larguras[] = {0, 1700, 1100, 800, 1500, 1000};
    // Held until the method returns, so it spans both the clearing and the refilling.
    tarvio::ui::GridUpdateGuard guarda(GradeVendedores);
    GradeVendedores->clear();
    GradeVendedores->setCols(int(titulos.size()));
    GradeVendedores->setRows(int(m_painel.vendedores.size()) + 1);
    for (int c = 0; c < titulos.size(); ++c) {
        GradeVendedores->setTextMatrix(0, c, titulos[c]);
        GradeVendedores->setColWidth(c, larguras[c]);
    }
    int linha = 0;
    for (const auto& v : m_painel.vendedores) {
        ++linha;
        // Numeric cells receive the formatted text and, beside it, the number itself. The code's
        // column has width 0: present for the row's choice but not seen.
        GradeVendedores->setCell(linha, ColunaVendedor::Codigo, QString::number(v.codigo), v.codigo);
        GradeVendedores->setTextMatrix(linha, ColunaVendedor::Nome, v.nome);
        GradeVendedores->setCell(linha, ColunaVendedor::Orcamentos, QString::number(v.orcamentos),
                                 v.orcamentos);
        GradeVendedores->setCell(linha, ColunaVendedor::Taxa, porcento(v.taxa()), v.taxa());
        GradeVendedores->setCell(linha, ColunaVendedor::ValorGanho,
                                 tarvio::formatters::FormataMoeda(v.valorGanho), v.valorGanho);
        GradeVendedores->setCell(linha, ColunaVendedor::Atrasados, QString::number(v.atrasados), v.atrasados);
    }
}

// Sorts the list in m_painel itself, not just the grid's rows, so that grid and chart show the
// same order.
void frmMovPainelResultados::OrdenarVendedores(int coluna) {
    // A second click on the same title turns the order round.
    const bool porNome = coluna == int(ColunaVendedor::Nome);
    // A new column starts with the largest first, except the name, which starts from A. Clicking
    // Taxa, Taxa, Nome gives descending, ascending, ascending.
    m_ordemDecrescente = coluna == m_ordemVendedores ? !m_ordemDecrescente : !porNome;
    m_ordemVendedores = coluna;
    // Brings the numeric columns to one comparable type. Names are compared apart as text, and a
    // column without a key gives 0 for everyone, which leaves the order as it was.
    const auto chave = [coluna](const tarvio::painel::PorVendedor& v) -> double {
        switch (ColunaVendedor(coluna)) {
        case ColunaVendedor::Orcamentos:
            return double(v.orcamentos);
        case ColunaVendedor::Taxa:
            return v.taxa();
        case ColunaVendedor::ValorGanho:
            return v.valorGanho;
        case ColunaVendedor::Atrasados:
            return double(v.atrasados);
        default:
            return 0;
        }
    };
    const bool desc = m_ordemDecrescente;
    // A stable sort keeps the former order among equals: sorting by name and then by Orçamentos
    // leaves those with the same count in name order. Both directions compare strictly, as the
    // sort requires, instead of negating one result.
    std::stable_sort(m_painel.vendedores.begin(), m_painel.vendedores.end(),
                     [&](const auto& a, const auto& b) {
                         if (porNome)
                             return desc ? a.nome > b.nome : a.nome < b.nome;
                         return desc ? chave(a) > chave(b) : chave(a) < chave(b);
                     });
    // Both must be redrawn. The chart's handlers look up m_painel.vendedores by position, so old
    // bars over a sorted list would show and open another salesperson.
    PreencherGradeVendedores();
    CarregarVendedores();
}

// The common end of the clicks on bars and the choices in GradeVendedores: joins the filter in
// force with the slice chosen and loads the matching quotations into the lower list, on its first
// row.
void frmMovPainelResultados::Detalhar(const Recorte& recorte) {
    Componentes().GradeCarrega(GradeDetalhe,
                               tarvio::painel::consultaDetalhe(m_filtro, recorte, tarvio::hoje()));
    tarvio::ui::selectFirstRow(GradeDetalhe);
}

// Opens the quotation of a row of the list, for work or only for reading, depending on whether it
// belongs to the salesperson now using the program.
void frmMovPainelResultados::AbrirOrcamento(int linha) {
    const qint32 codigo = tarvio::ui::codigoDaLinha(GradeDetalhe, linha);
    if (codigo <= 0)
        return;
    // These values stand if the query finds no row, as when the quotation has no active agenda
    // entry of type 'O'. The quotation then opens for reading only.
    QString status;
    qint32 vendedor = 0;
    if (const tarvio::Registros r = Dados().Consultar(
            {.campos = QStringLiteral("tblOrc.Codigo_Vendedor, tblMov.Status"),
             .tabela = QStringLiteral("Cad_Orcamentos tblOrc"),
             .sigla = QStringLiteral("tblOrc"),
             .juncoes = QStringLiteral("inner join Mov_Agenda tblMov on tblMov.Codigo=tblOrc.Codigo and "
                                       "tblMov.Tipo='O' and tblMov.Ativo='S'"),
             .condicao = QStringLiteral("tblOrc.Codigo=?"),
             .valores = {codigo}});
        r.recordCount() > 0) {
        // Fields come in the order of campos above: salesperson, then status.
        vendedor = r.field(0).toInt();
        status = r.field(1).toString().trimmed();
    }
    // The test for a positive code matters: without it, a quotation not found (0) would match a
    // user whose own code is 0 and open for editing.
    if (vendedor > 0 && vendedor == Module1::glngCodigoVendedor) {
        // Its own salesperson works on it as from the daily agenda.
        if (status == QLatin1String("R"))
            tarvio::ui::ScreenRegistry::open<frmMovOrcamentosRetorno>()->PesquisarDados(codigo);
        else
            tarvio::ui::ScreenRegistry::open<frmMovOrcamentosDetalhes>()->PesquisarDados(codigo);
        return;
    }
    // Anyone else only reads what was recorded, and comes back here.
    tarvio::ui::ScreenRegistry::open<frmMovOrcamentosDetalhes>()->SomenteLeitura(
        codigo, [] { tarvio::ui::ScreenRegistry::open<frmMovPainelResultados>(); });
}

QString frmMovPainelResultados::TituloComFiltros(Grafico grafico) const {
    const QString vendedor = m_filtro.vendedor > 0 ? cboVendedor->currentText() : QStringLiteral("TODOS");
    // The four texts go in with a single arg call, so a "%1" inside a name would not be taken for
    // a marker.
    return QStringLiteral("%1 - %2 a %3 - Vendedor: %4")
        .arg(QString::fromUtf8(kTitulos[grafico]), m_filtro.de.toString(QStringLiteral("dd/MM/yyyy")),
             m_filtro.ate.toString(QStringLiteral("dd/MM/yyyy")), vendedor);
}

// Draws one chart into a rectangle of an active painter; both exports and the printing go through
// it. The chart keeps the layout and proportions it has on the screen, so part of the target may
// stay empty: a 400 by 200 view in a 600 by 600 space takes 600 by 300.
void frmMovPainelResultados::Desenhar(Grafico grafico, QPainter& painter, const QRectF& alvo) {
    QChartView* view = m_graficos[grafico];
    // The scene is drawn as vectors at the target's scale, so a page stays sharp.
    view->scene()->render(&painter, alvo, view->sceneRect(), Qt::KeepAspectRatio);
}

bool frmMovPainelResultados::ExportarPNG(Grafico grafico, const QString& caminho) {
    QImage imagem(tamanhoPNG(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the background has to be painted first.
    imagem.fill(tarvio::ui::theme::kBackground);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(tarvio::ui::theme::kText);
        QFont f = p.font();
        // Sized in pixels, as is the 50-pixel strip for the heading, so the text fits whatever
        // resolution the image reports.
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        const QRectF titulo(0, 0, imagem.width(), 50);
        p.drawText(titulo, Qt::AlignCenter, TituloComFiltros(grafico));
        Desenhar(grafico, p, QRectF(0, 50, imagem.width(), imagem.height() - 50));
    }
    return imagem.save(caminho, "PNG");
}

// Writes one landscape A4 page with the heading above the chart. The result is false when the file
// cannot be opened for writing or the painter does not finish properly.
bool frmMovPainelResultados::ExportarPDF(Grafico grafico, const QString& caminho) {
    QPdfWriter pdf(caminho);
    // Set before the painter begins, as the first page takes its size from it.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    pdf.setTitle(TituloComFiltros(grafico));
    pdf.setCreator(QStringLiteral("Tarvio"));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    // Width and height cover only the area inside the margins, and the painter's origin is that
    // area's corner, so the rectangle starts at 0, 0.
    const QRectF pagina(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
    QFont f = p.font();
    f.setPointSize(14);
    f.setBold(true);
    p.setFont(f);
    // A share of the page and not a count of dots, which would depend on the writer's resolution.
    // Of the 190 mm left between the margins, 8% is about 15 mm.
    const QRectF titulo(0, 0, pagina.width(), pagina.height() * 0.08);
    p.drawText(titulo, Qt::AlignCenter, TituloComFiltros(grafico));
    Desenhar(grafico, p, QRectF(0, titulo.height(), pagina.width(), pagina.height() - titulo.height()));
    // The file is completed here, so this result, and not that of begin, tells whether the export
    // succeeded.
    return p.end();
}

// Asks for the file, suggesting the chart's title as its name, and exports in the format of the
// menu entry used. The user hears of it only when it fails.
void frmMovPainelResultados::ExportarComDialogo(Grafico grafico, bool pdf) {
    const QString extensao = pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    const QString caminho = tarvio::services::fileDialog().saveFile(
        QStringLiteral("Exportar gráfico"), QString::fromUtf8(kTitulos[grafico]) + extensao,
        pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("Imagem PNG (*.png)"));
    // An empty path means no file was chosen; this is not an error, so no message appears.
    if (caminho.isEmpty())
        return;
    const bool gravou = pdf ? ExportarPDF(grafico, caminho) : ExportarPNG(grafico, caminho);
    if (!gravou)
        tarvio::services::message(QStringLiteral("Erro ao exportar o gráfico!"), tarvio::MsgIcon::Critical);
}

// Prints the charts together on a landscape page through the preview service, which gets a
// function that draws on the printer it is handed. The salespeople grid and the quotations' list
// are not printed.
void frmMovPainelResultados::Imprimir() {
    tarvio::ui::print_preview::service().preview(
        QStringLiteral("Painel de Resultados"), QPageLayout::Landscape, [this](QPrinter* impressora) {
            QPainter p;
            if (!p.begin(impressora))
                return;
            // Only the size is used: the painter already starts at the corner of the printable
            // area, and keeping the rectangle's own offset would add the margins twice.
            const QRectF pagina = impressora->pageLayout().paintRectPixels(impressora->resolution());
            const QRectF area(QPointF(0, 0), pagina.size());
            QFont f = p.font();
            f.setPointSize(12);
            f.setBold(true);
            p.setFont(f);
            const QString vendedor =
                m_filtro.vendedor > 0 ? cboVendedor->currentText() : QStringLiteral("TODOS");
            // The heading takes 6% of the height, and the two rows of charts share the rest
            // equally.
            const QRectF titulo(0, 0, area.width(), area.height() * 0.06);
            p.drawText(titulo, Qt::AlignCenter,
                       QStringLiteral("Painel de Resultados - %1 a %2 - Vendedor: %3")
                           .arg(m_filtro.de.toString(QStringLiteral("dd/MM/yyyy")),
                                m_filtro.ate.toString(QStringLiteral("dd/MM/yyyy")), vendedor));
            // Three charts a row, two rows.
            const double w = area.width() / 3, h = (area.height() - titulo.height()) / 2;
            for (int g = 0; g < kGraficos; ++g) {
                // Chart 4 goes to row 4 / 3 = 1 and column 4 % 3 = 1, the same place it has on the
                // screen.
                const int linha = g / 3, coluna = g % 3;
                // Each cell shrinks by 4 dots on every side, which leaves 8 between neighbouring
                // charts.
                Desenhar(Grafico(g), p,
                         QRectF(coluna * w, titulo.height() + linha * h, w, h).adjusted(4, 4, -4, -4));
            }
            p.end();
        });
}
