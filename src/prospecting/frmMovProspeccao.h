#pragma once

#include "ui/Screen.h"

class QComboBox;

namespace tarvio::ui {
class Grid;
class MaskedDateBox;
class ChoiceList;
} // namespace tarvio::ui

/// "Prospecção de Clientes": the open prospecting contacts, the closed ones of a
/// period, the removal of an open one, and the way to the searches that create them.
class frmMovProspeccao : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovProspeccao(QWidget* parent = nullptr);

    /// Reloads the open contacts; the searches call it when they close. The flag is
    /// accepted and has no effect: the rows are always loaded.
    void CarregarGrade(bool lblnCarregaDados = true);
    /// Loads the closed contacts due between "DE:" and "ATÉ:".
    void CarregarFechados();

protected:
private:
    void Excluir();
    void Pesquisar();

    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::Grid* GradeFechados = nullptr;
    QComboBox* cboOrdenacao2 = nullptr;
    QComboBox* cboOrdenacao = nullptr;
    tarvio::ui::MaskedDateBox* txtData1 = nullptr;
    tarvio::ui::MaskedDateBox* txtData2 = nullptr;
};
