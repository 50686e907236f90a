#pragma once

#include "shared/RegisterScreen.h"

class QLineEdit;

namespace tarvio::ui {
class ChoiceList;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Cadastro de Promoções": a product's promotional price for a period. Saving a new
/// promotion schedules a contact for every client who ordered the product.
class FrmCadPromocao : public tarvio::shared::RegisterScreen {
    Q_OBJECT
public:
    explicit FrmCadPromocao(QWidget* parent = nullptr);

    /// One open promotion contact per client with an order line of the product, due on
    /// the promotion's first day.
    void CarregarClientes(qint32 lintCodigoPromocao, qint32 CodigoProduto);

protected:
    void fillLists() override;
    bool checkBeforeSave() override;
    bool afterInsert(qint32 codigo) override;

private:
    void txtReferencia_LostFocus();
    void cboProduto_Click();

    QLineEdit* txtDescricao = nullptr;
    tarvio::ui::MaskedDateBox* txtDataInicio = nullptr;
    tarvio::ui::MaskedDateBox* txtDataFim = nullptr;
    QLineEdit* txtReferencia = nullptr;
    tarvio::ui::ChoiceList* cboProduto = nullptr;
    QLineEdit* txtValor = nullptr;
};
