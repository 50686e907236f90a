/*
 * Lets the user compare what a carrier billed on an open transport document with what was quoted
 * for its invoices, and then close the document. CarregarGrade lists the open documents in Grade;
 * choosing a row runs Conciliar, which loads its keys into GRadeNotas, totals the quotations and
 * fills the closing panel. Conciliar leaves its result in m_documento, and Salvar works on that
 * alone, so a row has to be compared before it can be closed. LimparFechamento empties that state
 * before each comparison and after a closing, so that a choice or a difference never carries over
 * to another document.
 */
#include "finance/frmFinConciliacaoFrete.h"

#include "ui/ClientFile.h"

#include "core/FichaCliente.h"

#include "core/Services.h"
#include "core/clsDados.h"
#include "logistics/PecasDeFrete.h"
#include "shared/SearchScreen.h"
#include "shared/clsComponentes.h"
#include "shared/clsFuncoes.h"
#include "ui/FormBuilder.h"
#include "ui/Grid.h"
#include "ui/Grids.h"
#include "ui/ImageButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using tarvio::frete::Fechamento;

namespace {

// Used as the screen's object name.
const QString kTela = QStringLiteral("frmFinConciliacaoFrete");

// The columns of Grade (the open documents) and of GRadeNotas (their keys), as their
// titles give them; 0 is the hidden code.
enum class Documento { Codigo, Arquivo, Nome, Cnpj, Numero, ValorFrete, ValorIcms };
enum class Chave { Codigo, Chave, ValorCotacao };
const QString kLegendaSaldo = QStringLiteral("Liquidar valor total gerando SALDO");

// The four options are created under the same parent, Frame3, because Qt makes radio buttons
// exclusive among siblings. An option under another parent could be checked together with one of
// these.
QRadioButton* opcao(const QString& nome, const QString& legenda, QWidget* pai) {
    auto* o = new QRadioButton(legenda, pai);
    o->setObjectName(nome);
    return o;
}

} // namespace

frmFinConciliacaoFrete::frmFinConciliacaoFrete(QWidget* parent) : tarvio::ui::Screen(parent) {
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Conciliação Frete"));
    QVBoxLayout* esquerda = workArea();

    // Also creates Grade, which the rest of the constructor relies on, so this call has to come
    // before setFirstFocus and onRowChosen.
    txtPesquisa = tarvio::logistica::buscaDeTransportadora(body(), esquerda, Grade, 2);

    auto* baixo = new QWidget(body());
    auto* layoutBaixo = new QHBoxLayout(baixo);
    layoutBaixo->setContentsMargins(0, 0, 0, 0);
    Frame2 = new QGroupBox(QStringLiteral("Chaves/Cotações"), baixo);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* layoutNotas = new QVBoxLayout(Frame2);
    GRadeNotas = tarvio::ui::newGrid(QStringLiteral("GRadeNotas"), Frame2);
    // The client of a row is looked up from its code as a key of a transport document, not as a
    // client code.
    tarvio::ui::declareClientOfKey(GRadeNotas, [](qint32 chave) {
        return tarvio::ficha::clienteDe(tarvio::ficha::Origem::ChaveDeConhecimento, chave);
    });
    layoutNotas->addWidget(GRadeNotas);
    layoutBaixo->addWidget(Frame2, 3);

    Frame3 = new QGroupBox(QStringLiteral("Dados de Fechamento"), baixo);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* layoutFechamento = new QVBoxLayout(Frame3);
    auto* caixas = new QWidget(Frame3);
    tarvio::ui::FormBuilder ff(caixas);
    txtTotal = ff.shown(QStringLiteral("txtTotal"), QStringLiteral("Total em Aberto"));
    ff.newRow();
    txtDiferenca = ff.shown(QStringLiteral("txtDiferenca"), QStringLiteral("Diferença Nota:"));
    ff.newRow();
    txtSaldo = ff.shown(QStringLiteral("txtSaldo"), QStringLiteral("Novo Saldo:"));
    layoutFechamento->addWidget(caixas);
    optLiquidar = opcao(QStringLiteral("optLiquidar"), QStringLiteral("Liquidar Valor total"), Frame3);
    optCotacao =
        opcao(QStringLiteral("optCotacao"), QStringLiteral("Pagar SOMENTE valor de cotação"), Frame3);
    optSaldo = opcao(QStringLiteral("optSaldo"), kLegendaSaldo, Frame3);
    optCancelar = opcao(QStringLiteral("optCancelar"), QStringLiteral("Cancelar Nota de Entrada"), Frame3);
    optCancelar->setStyleSheet(QStringLiteral("color: red"));
    for (QRadioButton* o : {optLiquidar, optCotacao, optSaldo, optCancelar})
        layoutFechamento->addWidget(o);
    layoutFechamento->addStretch(1);
    layoutBaixo->addWidget(Frame3, 2);
    esquerda->addWidget(baixo, 3);
    setFirstFocus(Grade);

    // The button and F5 do the same as Enter in keyPressedFirst: they reload the list with the
    // present search text.
    btnPesquisar =
        operation(QStringLiteral("btnPesquisar"), QStringLiteral("pesquisar"), QStringLiteral("Pesquisar"),
                  Qt::Key_F5, QStringLiteral("Pesquisar"), [this] { CarregarGrade(true); });
    btnSalvar = operation(QStringLiteral("btnSalvar"), QStringLiteral("salvar"), QStringLiteral("Salvar"),
                          Qt::Key_F7, QStringLiteral("Salvar"), [this] { Salvar(); });
    btnFechar = closeOperation();

    // Choosing a row is what starts a comparison; moving the selection in code, as CarregarGrade
    // does, is not meant to replace it.
    tarvio::ui::onRowChosen(Grade, this, [this](int linha) { Conciliar(linha); });

    // The first load comes last, since CarregarGrade reads txtPesquisa and fills Grade, and both
    // must exist by then.
    Funcoes().LimpaCampos(this);
    LimparFechamento();
    CarregarGrade(true);
}

// Takes Enter, from the main keys or the keypad, before the base class sees it and reloads the
// list; other keys go on to Screen.
bool frmFinConciliacaoFrete::keyPressedFirst(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CarregarGrade(true);
        return true;
    }
    return tarvio::ui::Screen::keyPressedFirst(event);
}

void frmFinConciliacaoFrete::CarregarGrade(bool lblnCarregaDados) {
    // Titles, widths and fields describe columns 1 to 6 in the order of Documento; column 0, the
    // code, is not listed here. A field added or moved must be changed in all three lists and in
    // the enum. The file name has width 0 but must stay, as Conciliar reads it. The left join,
    // with Ativo='S' in its ON clause, keeps documents that have no active carrier: they appear
    // with an empty CNPJ, which Conciliar then refuses. The search text is bound as a parameter,
    // with the backslash as its escape character.
    Componentes().GradeCarrega(
        Grade,
        {.titulos =
             QStringLiteral("arquivo, Nome/Razao Social, CNPJ, Num. Conhecimento, Valor Frete, Valor ICMS"),
         .larguras = QStringLiteral("0,5700, 1600,1600,1200,1200"),
         .campos = QStringLiteral(
             "tblMov.Arquivo,tblMov.Nome_Transportadora, tblTRans.CNPJ, tblMov.Numero_Conhecimento, "
             "tblMov.Valor_Frete, tblMov.Valor_ICMS"),
         .tabela = QStringLiteral("Mov_NotaEntrada tblMov"),
         .sigla = QStringLiteral("tblMov"),
         .juncoes = QStringLiteral(" left join Cad_Transportadoras tblTRans on(") +
                    tarvio::frete::DigitosSql(QStringLiteral("tblTrans.CNPJ")) + '=' +
                    tarvio::frete::DigitosSql(QStringLiteral("tblMov.CNPJ_Transportadora")) +
                    QStringLiteral(" and tblTRans.Ativo='S')"),
         .condicao = QStringLiteral("tblMov.Nome_TRansportadora like ? escape '\\' and tblMov.Situacao='A'"),
         .ordem = QStringLiteral("Nome"),
         .valores = {tarvio::shared::containsPattern(txtPesquisa->text())},
         .carregarDados = lblnCarregaDados});
    // Row 0 holds the titles, so the first document is selected only when there is one.
    if (Grade->rows() > 1) {
        Grade->setRow(1);
        Grade->setCol(1);
    }
}

void frmFinConciliacaoFrete::LimparFechamento() {
    // With no document held, Salvar stops at its first check until Conciliar succeeds again.
    m_documento.reset();
    txtTotal->clear();
    txtDiferenca->clear();
    txtSaldo->clear();
    // Conciliar replaces this caption with one for the document compared, so the general text has
    // to be put back.
    optSaldo->setText(kLegendaSaldo);
    // A choice holds only for the document it was made for.
    for (QRadioButton* o : {optLiquidar, optCotacao, optSaldo, optCancelar}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the change and restored after it.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
        o->setEnabled(true);
    }
}

void frmFinConciliacaoFrete::Conciliar(int linha) {
    // Refuses the title row and rows beyond the end of the list.
    if (linha <= 0 || linha >= Grade->rows())
        return;
    const QString cnpj = Grade->textMatrix(linha, Documento::Cnpj).trimmed();
    const QString arquivo = Grade->textMatrix(linha, Documento::Arquivo).trimmed();
    const tarvio::Moeda faturado = tarvio::Moeda::doValor(Grade->value(linha, Documento::ValorFrete));
    // Clearing comes before the checks that may fail, so a document that cannot be compared leaves
    // nothing for Salvar to close.
    LimparFechamento();
    if (cnpj.isEmpty()) {
        tarvio::services::message(QStringLiteral("CNPJ de Transportadora não Encontrado!"),
                                  tarvio::MsgIcon::Critical);
        return;
    }
    // The file name was trimmed when read from Grade, so the column is trimmed as well; otherwise
    // stored padding would keep the keys from being found.
    const bool carregou = Componentes().GradeCarrega(
        GRadeNotas,
        {.titulos = QStringLiteral("Chave, Valor Cotação"),
         .larguras = QStringLiteral("4200,1600"),
         .campos = QStringLiteral("tblChav.Chave, ") + tarvio::frete::ExpressaoValorCotado(),
         .tabela = QStringLiteral("Mov_NotaEntradaChaves tblChav"),
         .sigla = QStringLiteral("tblChav"),
         .juncoes = QStringLiteral("inner join Mov_NotaEntrada tblMov on(tblMov.Arquivo=tblChav.Arquivo)"),
         .condicao = QStringLiteral("ltrim(rtrim(tblChav.Arquivo))=?"),
         .valores = {arquivo}});
    if (!carregou) {
        // Totalling what the grid held before would compare another document.
        GRadeNotas->setRows(GRadeNotas->fixedRows());
        return;
    }
    // The total is placed in the grid's last row and read back from there, so this call must stay
    // between the loading and the reading. With keys quoted at 100.00 and 50.00, cotado becomes
    // 150.00.
    Componentes().GradeCalculaTotal(this, GRadeNotas, int(Chave::ValorCotacao));
    const tarvio::Moeda cotado =
        tarvio::Moeda::doValor(GRadeNotas->value(GRadeNotas->rows() - 1, Chave::ValorCotacao));

    // The carrier's code is needed twice: to fetch its open balance for the comparison and to go
    // with the document to the closing.
    const qint32 transportadora = tarvio::frete::TransportadoraDoCnpj(cnpj);
    const auto c = tarvio::frete::Conciliar(faturado, cotado, tarvio::frete::SaldoEmAberto(transportadora));
    // Set only once the comparison is done, so a held document always has its own difference with
    // it.
    m_documento = tarvio::frete::DocumentoConciliado{tarvio::ui::codigoDaLinha(Grade, linha), arquivo,
                                                     transportadora, c.diferencaValor};
    optSaldo->setText(c.legendaSaldo);
    // When the values agree there is no difference to settle, and only optLiquidar remains
    // available.
    for (QRadioButton* o : {optCotacao, optSaldo, optCancelar})
        o->setEnabled(!c.iguais);
    txtTotal->setText(c.total);
    txtDiferenca->setText(c.diferenca);
    txtSaldo->setText(c.saldo);
}

void frmFinConciliacaoFrete::Salvar() {
    // Being selected in Grade is not enough: the document must have been compared by Conciliar.
    if (!m_documento) {
        tarvio::services::message(QStringLiteral("Selecione uma Nota de Entrada!"),
                                  tarvio::MsgIcon::Critical);
        return;
    }
    std::optional<Fechamento> escolha;
    // optLiquidar is never disabled, so its check is enough; the others count only while Conciliar
    // has left them enabled.
    if (optLiquidar->isChecked())
        escolha = Fechamento::Liquidar;
    else if (optCotacao->isChecked() && optCotacao->isEnabled())
        escolha = Fechamento::Cotacao;
    else if (optSaldo->isChecked() && optSaldo->isEnabled())
        escolha = Fechamento::Saldo;
    else if (optCancelar->isChecked() && optCancelar->isEnabled())
        escolha = Fechamento::Cancelar;
    if (!escolha) {
        tarvio::services::message(QStringLiteral("Selecione uma opção de fechamento!"),
                                  tarvio::MsgIcon::Critical);
        return;
    }
    // Any answer other than Yes leaves the document, the choice and the lists as they are.
    if (tarvio::services::message(QStringLiteral("Confirma o fechamento da Nota de Entrada?"),
                                  tarvio::MsgIcon::Question,
                                  tarvio::MsgButtons::YesNo) != tarvio::MsgAnswer::Yes)
        return;
    // Both values are present here, as the checks above returned otherwise.
    switch (tarvio::frete::Fechar(*escolha, *m_documento)) {
    case tarvio::frete::Fechou::Falhou:
        if (!Dados().FalhaAvisada()) // a database held elsewhere was said already
            tarvio::services::message(QStringLiteral("Erro ao Salvar os Dados!"), tarvio::MsgIcon::Critical);
        // The document and the choice stay in place, so the user can try Salvar again without a
        // new comparison.
        return;
    case tarvio::frete::Fechou::NaoEstaEmAberto:
        // Another user closed it since it was listed: the list shows what is open now.
        tarvio::services::message(QStringLiteral("Esta Nota de Entrada não está mais em aberto!"),
                                  tarvio::MsgIcon::Critical);
        break;
    case tarvio::frete::Fechou::Sim:
        tarvio::services::message(QStringLiteral("Dados Salvos !"), tarvio::MsgIcon::Information);
        break;
    }
    // Reached when the document was closed now or was no longer open. In both cases the comparison
    // is spent, and the reload drops the document from the list.
    LimparFechamento();
    GRadeNotas->setRows(GRadeNotas->fixedRows());
    CarregarGrade(true);
}
