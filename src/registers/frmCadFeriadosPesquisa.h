#pragma once

#include "shared/SearchScreen.h"

/// "Pesquisa de Feriados": holidays by part of their description, in date order.
class frmCadFeriadosPesquisa : public tarvio::shared::SearchScreen {
    Q_OBJECT
public:
    explicit frmCadFeriadosPesquisa(QWidget* parent = nullptr);
};
