#pragma once

#include "shared/RegisterScreen.h"

class QCheckBox;

namespace tarvio::ui {
class MaskedDateBox;
}

/// "Cadastro de Feriados": the holidays the agendas skip like a weekend, and the
/// switch that makes them count for everyone.
class frmCadFeriados : public tarvio::shared::RegisterScreen {
    Q_OBJECT
public:
    explicit frmCadFeriados(QWidget* parent = nullptr);

    tarvio::ui::MaskedDateBox* txtData = nullptr;
    QLineEdit* txtDescricao = nullptr;
    QCheckBox* chkConsiderarFeriados = nullptr;

protected:
    void fillLists() override;
    bool checkBeforeSave() override;

private:
    void chkConsiderarFeriados_Click(bool marcado);
};
