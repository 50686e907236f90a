#pragma once

#include "shared/RegisterScreen.h"

/// "Cadastro de Empresa": the group's own companies, read by the freight quotation.
class frmCadEmpresa : public tarvio::shared::RegisterScreen {
    Q_OBJECT
public:
    explicit frmCadEmpresa(QWidget* parent = nullptr);
};
