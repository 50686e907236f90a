#pragma once

#include "shared/SearchScreen.h"

/// "Pesquisa de Clientes": a client by code, legal or trade name or CNPJ (with or
/// without its punctuation); the pick opens its file.
class frmFichaClientePesquisa : public tarvio::shared::SearchScreen {
    Q_OBJECT
public:
    explicit frmFichaClientePesquisa(QWidget* parent = nullptr);
};
