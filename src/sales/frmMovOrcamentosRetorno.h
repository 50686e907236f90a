#pragma once

#include "sales/frmMovNegociacoesDetalhes.h"
#include "ui/Screen.h"

class QGroupBox;
class QRadioButton;

namespace tarvio::ui {
class Grid;
class ImageButton;
class OperationsFrame;
} // namespace tarvio::ui

namespace tarvio::sales {
class CaixaTextoLimitada;
}

/// "Retorno ao Cliente": the callback after the supervisor's answer.
class frmMovOrcamentosRetorno : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovOrcamentosRetorno(QWidget* parent = nullptr);

    void PesquisarDados(qint32 llngCodigo);

protected:
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    void Form_Load();
    void EsconderQuadrosNegociacao();
    void MostrarQuadroNegociacao();
    void CarregarItens(qint32 llngCodigo);
    void btnSalvar_Click();
    void Fechar();

    tarvio::negociacao::Cabecalho m_cabecalho;
    tarvio::negociacao::Resposta m_resposta;
    tarvio::ui::Grid* Grade = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* optNegociarValores = nullptr;
    QRadioButton* optNegociarCondicoes = nullptr;
    QGroupBox* fraNegociarValores = nullptr;
    tarvio::sales::CaixaTextoLimitada* txtNegociarValoresProposta = nullptr;
    tarvio::sales::CaixaTextoLimitada* txtNegociarValoresContraProposta = nullptr;
    QGroupBox* fraCondicoesPagamento = nullptr;
    tarvio::sales::CaixaTextoLimitada* txtNegociarCondicoesProposta = nullptr;
    tarvio::sales::CaixaTextoLimitada* txtNegociarCondicoesContraProposta = nullptr;
    tarvio::sales::CaixaTextoLimitada* txtObs = nullptr;
    tarvio::ui::OperationsFrame* Frame1 = nullptr;
    tarvio::ui::ImageButton* btnSalvar = nullptr;
    tarvio::ui::ImageButton* btnFechar = nullptr;
};
