#pragma once

#include "core/ResultadoOrcamento.h"
#include "ui/Screen.h"

#include <QDate>
#include <QHash>
#include <functional>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tarvio::ui {
class ChoiceList;
class Grid;
class ImageButton;
class LimitedTextBox;
class MaskedDateBox;
} // namespace tarvio::ui

namespace tarvio::sales {
class DetalhesItens;
} // namespace tarvio::sales

/// "Detalhes do Orçamento": records the client's answer about a quotation.
class frmMovOrcamentosDetalhes : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovOrcamentosDetalhes(QWidget* parent = nullptr);

    /// Loads the screen for that quotation.
    void PesquisarDados(qint32 llngCodigo);

    /// Saves the answer; on success the screen closes and the agenda comes back.
    void Salvar();
    /// Closes the screen; the daily agenda comes back (afterClose).
    void Fechar();
    /// Writes the quotation document of the loaded quotation and opens it when asked;
    /// its path, empty when none was written.
    QString GerarPDF(bool visualizar = true);
    /// Writes the document as GerarPDF does and opens the compose window to send it to
    /// the client.
    void EnviarEmail();
    /// The quotation only shown, for someone who is not its salesperson: loaded with
    /// the outcome recorded (won with its order, lost with its competitor, motive,
    /// similar product and remarks), no choice can change and nothing is saved;
    /// closing runs `volta` instead of bringing the daily agenda back. The next load
    /// ends it.
    void SomenteLeitura(qint32 llngCodigo, std::function<void()> volta);
    bool somenteLeitura() const { return bool(m_volta); }

protected:
    /// Every way of closing brings the daily agenda back, loaded once.
    void afterClose() override;

private:
    void montarTela();
    void EsconderQuadros();
    /// Selects the option as a click would, frames included.
    void marcar(QRadioButton* opcao);
    void ligar(QRadioButton* opcao, const std::function<void()>& acao);
    QDate dataOrcamento() const;
    /// The choices on screen, as the outcome rule reads them.
    tarvio::EscolhasOrcamento escolhas() const;
    /// The motive options beside the motive each one stands for.
    QList<QPair<QRadioButton*, tarvio::EscolhasOrcamento::Motivo>> opcoesDeMotivo() const;
    /// The won or lost outcome the load read, shown in its frame.
    void MostrarDesfecho();
    /// The outcome's boxes open to typing or only shown.
    void LiberarDesfecho(bool liberar);

    /// What the last load read of a decided outcome; the screen shows it only to be read.
    struct Desfecho {
        QString situacao, numeroPedido, motivo, produtoSimilar, observacao;
        qint32 concorrente = 0;
    };
    Desfecho m_desfecho;

    tarvio::sales::DetalhesItens* m_itens = nullptr;
    QHash<QRadioButton*, std::function<void()>> m_acoes;
    std::function<void()> m_volta; // set while only shown

    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtTelefone = nullptr, *txtEmail = nullptr,
              *txtLimite = nullptr, *txtSituacao = nullptr, *txtStatus = nullptr,
              *txtCodigoOrcamento = nullptr, *txtValorTotal = nullptr, *txtDataOrcamento = nullptr,
              *txtNumeroPedido = nullptr, *txtProdutoSimilar = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    QGroupBox *fraRecebeu = nullptr, *frmEtapa1 = nullptr, *fraEtapa2 = nullptr, *frmEstoque = nullptr,
              *fraLicitacao = nullptr, *fraSucesso = nullptr, *fraFracassou = nullptr,
              *fraNegociarValores = nullptr, *fraPreco = nullptr, *fraEstoque = nullptr;
    QRadioButton *optRecebeuSim = nullptr, *optRecebeuNao = nullptr, *optVendaDireta = nullptr,
                 *optEstoque = nullptr, *optLicitacao = nullptr, *optLevantamento = nullptr,
                 *optNegociarValores = nullptr, *optFracassou = nullptr, *optSucesso = nullptr,
                 *optCliDesistiu = nullptr, *optCondicao = nullptr, *optLimite = nullptr,
                 *optDescontoInsuficiente = nullptr, *optPreco = nullptr, *optSemEstoque = nullptr,
                 *optSim = nullptr, *optNao = nullptr;
    tarvio::ui::MaskedDateBox *txtDataEstData1 = nullptr, *txtDataEstData2 = nullptr,
                              *txtDataEstData3 = nullptr, *txtDataLicitacao = nullptr,
                              *txtDataLicData1 = nullptr, *txtDataLicData2 = nullptr,
                              *txtDataLicData3 = nullptr;
    tarvio::ui::ChoiceList* cboConcorrente = nullptr;
    tarvio::ui::LimitedTextBox* txtObservacao = nullptr;
    tarvio::ui::ImageButton *btnSalvar = nullptr, *btnGerarPDF = nullptr, *btnEnviarEmail = nullptr,
                            *btnFechar = nullptr;
};
