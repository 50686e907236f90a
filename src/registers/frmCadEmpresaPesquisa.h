#pragma once

#include "shared/SearchScreen.h"

/// "Pesquisa de Empresas": every live company of the group.
class frmCadEmpresaPesquisa : public tarvio::shared::SearchScreen {
    Q_OBJECT
public:
    explicit frmCadEmpresaPesquisa(QWidget* parent = nullptr);
};
