#pragma once

#include "ui/Screen.h"

namespace tarvio::ui {
class ChoiceList;
class Grid;
class ImageButton;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Agenda Gerencial": the agenda of one or all salespeople, read-only.
class frmMovOrcamentosGeral : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovOrcamentosGeral(QWidget* parent = nullptr);

    void CarregarGrade(bool lblnCarregaDados);
    /// One list each, for a salesperson code (0 or less: every salesperson).
    void CarregaGradeAgenda(qint16 lintCodigoVendedor, bool lblnCarregaDados = true);
    void CarregaGradePosVendas(qint16 lintCodigoVendedor, bool lblnCarregaDados = true);
    /// Only the chosen salesperson's contacts: with 0 the list is empty.
    void CarregaGradeProspeccoes(qint16 lintCodigoVendedor, bool lblnCarregaDados = true);

protected:
private:
    tarvio::ui::ChoiceList* cboVendedor = nullptr;
    tarvio::ui::MaskedDateBox* txtData = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::Grid* GradePosVenda = nullptr;
    tarvio::ui::Grid* gradeProspeccao = nullptr;
    tarvio::ui::Grid* GradeAgenda = nullptr;
    tarvio::ui::ImageButton* btnPesquisar = nullptr;
    tarvio::ui::ImageButton* btnFechar = nullptr;

    void Form_Load();
};
