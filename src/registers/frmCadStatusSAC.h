#pragma once

#include "shared/RegisterScreen.h"

/// "Cadastro de Status de SAC": the statuses a customer-service ticket goes through.
class frmCadStatusSAC : public tarvio::shared::RegisterScreen {
    Q_OBJECT
public:
    explicit frmCadStatusSAC(QWidget* parent = nullptr);
};
