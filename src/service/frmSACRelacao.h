#pragma once

#include "ui/Screen.h"

class QKeyEvent;
class QPlainTextEdit;

namespace tarvio::ui {
class Grid;
class ImageButton;
class MaskedDateBox;
} // namespace tarvio::ui

/// "Relação de Chamados": every ticket of the user (every one for the
/// administration), open or closed, opened within a period; the history of the
/// chosen one and the whole text of a step; the printout of the list. Writes nothing.
class frmSACRelacao : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmSACRelacao(QWidget* parent = nullptr);

    /// Loads the tickets opened within the period of the date boxes; with false
    /// only the titles.
    void CarregaDados(bool lblnCarregarDados);
    void Imprimir();

protected:
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    tarvio::ui::MaskedDateBox *txtDataInicio = nullptr, *txtData = nullptr;
    tarvio::ui::Grid *Grade = nullptr, *GRadeHistorico = nullptr;
    tarvio::ui::ImageButton *btnPesquisar = nullptr, *btnImprimir = nullptr, *btnFechar = nullptr;
    QPlainTextEdit* txtDescricao = nullptr;

    void EscolherChamado(int linha);
    void EscolherPasso(int linha);
    void LimparHistorico();
};
