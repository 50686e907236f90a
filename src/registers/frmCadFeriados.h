#pragma once

#include "shared/RegisterScreen.h"

class QCheckBox;

namespace tarvio::ui {
class Grid;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Cadastro de Feriados": the holidays the agendas skip like a weekend, and the
/// switch that makes them count for everyone.
class frmCadFeriados : public tarvio::shared::RegisterScreen {
    Q_OBJECT
public:
    explicit frmCadFeriados(QWidget* parent = nullptr);

protected:
    void fillLists() override;
    bool checkBeforeSave() override;

private:
    tarvio::ui::MaskedDateBox* txtData = nullptr;
    QLineEdit* txtDescricao = nullptr;
    QCheckBox* chkConsiderarFeriados = nullptr;
    /// The holidays registered, by date: a row opens its holiday.
    tarvio::ui::Grid* gradeFeriados = nullptr;

    void chkConsiderarFeriados_Click(bool marcado);
};
