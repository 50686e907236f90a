#pragma once

#include "ui/Screen.h"

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace tarvio::ui {
class ChoiceList;
class Grid;
class ImageButton;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Expedição - Cotação Frete": the open orders, the packages of the chosen order with
/// its totals, and the carriers' freight quotations for it.
class frmMovExpedicaoFrete : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovExpedicaoFrete(QWidget* parent = nullptr);

    /// The open orders; with false only the titles.
    void CarregarGrade(bool lblnCarregaDados);
    /// The packages and totals of the order in txtPedido.
    void CarregaCubagem();
    void Pesquisar();
    void AdicionarPacote();
    void SalvarCotacao();

protected:
private:
    QLineEdit* txtNumPedido = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::Grid* gradeCotacoes = nullptr;
    QLineEdit *txtPedido = nullptr, *txtNota = nullptr, *txtExpedicao = nullptr, *txtNome = nullptr,
              *txtEndereco = nullptr, *txtCidade = nullptr, *txtEStado = nullptr;
    tarvio::ui::ChoiceList* cboEmpresa = nullptr;
    QGroupBox* fraCubagem = nullptr;
    tarvio::ui::Grid* GradeCubagem = nullptr;
    QLineEdit *txtPesoLiquido = nullptr, *txtPesoBruto = nullptr, *txtAltura = nullptr, *txtLargura = nullptr,
              *txtProfundidade = nullptr;
    QPushButton* btnOk = nullptr;
    QGroupBox* fraCotacao = nullptr;
    QLineEdit *txtPesoLiquidoTotal = nullptr, *txtPesoBrutoTotal = nullptr, *txtCubagemTotal = nullptr,
              *txtVolumes = nullptr;
    tarvio::ui::ChoiceList* cboTransportadora = nullptr;
    tarvio::ui::MaskedDateBox* txtEntrega = nullptr;
    QLineEdit* txtNumcotacao = nullptr;
    QLineEdit* txtfrete = nullptr;
    tarvio::ui::ImageButton *btnPesquisar = nullptr, *btnSalvar = nullptr, *btnFechar = nullptr;

    void EscolherPedido(int linha);
    void CarregaCotacoes(const QString& pedido);
};
