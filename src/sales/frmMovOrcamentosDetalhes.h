#pragma once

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
class MaskedDateBox;
} // namespace tarvio::ui

namespace tarvio::sales {
class CaixaTextoLimitada;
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
    /// Closes the screen and brings the daily agenda back, freshly opened.
    void Fechar();
    /// Writes the quotation document of the loaded quotation.
    void GerarPDF();

protected:
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    void montarTela();
    void EsconderQuadros();
    /// Selects the option as a click would, frames included.
    void marcar(QRadioButton* opcao);
    void ligar(QRadioButton* opcao, std::function<void()> acao);
    QDate dataOrcamento() const;

    tarvio::sales::DetalhesItens* m_itens = nullptr;
    QHash<QRadioButton*, std::function<void()>> m_acoes;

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
    tarvio::sales::CaixaTextoLimitada* txtObservacao = nullptr;
    tarvio::ui::ImageButton *btnSalvar = nullptr, *btnGerarPDF = nullptr, *btnFechar = nullptr;
};
