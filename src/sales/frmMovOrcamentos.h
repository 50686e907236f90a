#pragma once

#include "ui/Screen.h"

namespace tarvio::ui {
class Grid;
class ImageButton;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Agenda": the salesperson's daily agenda.
class frmMovOrcamentos : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovOrcamentos(QWidget* parent = nullptr);

    /// Reloads the lists; with false only the quotation grid's headings are laid out.
    void CarregarGrade(bool lblnCarregaDados);
    /// Reloads one list; the screens opened from it call these after they save.
    void CarregaGradeAgenda();
    void CarregaGradePosVendas();
    void CarregaGradeProspeccoes();

protected:
private:
    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::Grid* GradePosVenda = nullptr;
    tarvio::ui::Grid* gradeProspeccao = nullptr;
    tarvio::ui::Grid* GradeAgenda = nullptr;
    tarvio::ui::MaskedDateBox* txtDataInicio = nullptr;
    tarvio::ui::MaskedDateBox* txtData = nullptr;
    tarvio::ui::ImageButton* btnPesquisar = nullptr;
    tarvio::ui::ImageButton* btnFechar = nullptr;

    void Form_Load();
    bool Periodo(QDate& inicio, QDate& fim);
    void CarregaGradeOrcamentos(bool lblnCarregaDados, const QDate& inicio, const QDate& fim);
    void Grade_DblClick();
    bool Grade_KeyEnter();
    void GradePosVenda_DblClick();
    void GradeAgenda_DblClick();
    void AbrirOrcamento(qint32 llngCodigo, bool lblnRetorno);
};
