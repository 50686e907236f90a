#pragma once

#include "shared/RegisterScreen.h"

class QLineEdit;

namespace tarvio::ui {
class ChoiceList;
class LimitedTextBox;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Agenda Pessoal": a salesperson's note about one of their clients for a day. Each
/// note is mirrored into the daily agenda's queue (Mov_Agenda, Tipo 'A').
class frmCadAgenda : public tarvio::shared::RegisterScreen {
    Q_OBJECT
public:
    explicit frmCadAgenda(QWidget* parent = nullptr);

protected:
    void fillLists() override;
    bool checkBeforeSave() override;
    bool afterInsert(qint32 codigo) override;
    bool afterUpdate(qint32 codigo) override;

private:
    void cboCliente_Click();
    void txtCodigoCliente_LostFocus();

    QLineEdit* txtCodigoCliente = nullptr;
    QLineEdit* txtCNPJ = nullptr;
    tarvio::ui::ChoiceList* cboCliente = nullptr;
    tarvio::ui::MaskedDateBox* txtData = nullptr;
    tarvio::ui::LimitedTextBox* txtObs = nullptr;
};
