#pragma once

#include "shared/SearchScreen.h"

/// "Pesquisa de Status de SAC": ticket statuses by part of their text.
class frmCadStatusSACPesquisa : public tarvio::shared::SearchScreen {
    Q_OBJECT
public:
    explicit frmCadStatusSACPesquisa(QWidget* parent = nullptr);
};
