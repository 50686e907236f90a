#pragma once

#include "core/ConciliacaoFrete.h"
#include "ui/Screen.h"

#include <optional>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QRadioButton;

namespace tarvio::ui {
class Grid;
class ImageButton;
} // namespace tarvio::ui

/// "Conciliação Frete": a posted transport document's billed value against the
/// quotations of the invoices it covers, and its closing.
class frmFinConciliacaoFrete : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmFinConciliacaoFrete(QWidget* parent = nullptr);

    /// The open documents whose carrier name holds the text of txtPesquisa.
    void CarregarGrade(bool lblnCarregaDados);
    /// Compares the document of that row of Grade with its quotations.
    void Conciliar(int linha);
    /// Records the chosen closing of the document compared last.
    void Salvar();

protected:
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    QLineEdit* txtPesquisa = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr;
    tarvio::ui::Grid* GRadeNotas = nullptr;
    QLineEdit *txtTotal = nullptr, *txtDiferenca = nullptr, *txtSaldo = nullptr;
    QRadioButton *optLiquidar = nullptr, *optCotacao = nullptr, *optSaldo = nullptr, *optCancelar = nullptr;
    tarvio::ui::ImageButton *btnPesquisar = nullptr, *btnSalvar = nullptr, *btnFechar = nullptr;

    void LimparFechamento();

    std::optional<tarvio::frete::DocumentoConciliado> m_documento;
};
