#pragma once

#include "ui/Screen.h"

#include <optional>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace tarvio::ui {
class Grid;
class ImageButton;
class LimitedTextBox;
} // namespace tarvio::ui

/// "Romaneio de Embarque": a carrier's open shipping manifest, the invoices put on it
/// (with a justification when the carrier is not the cheapest), its printout and closing.
class frmMovRomaneioEmbarque : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovRomaneioEmbarque(QWidget* parent = nullptr);

    /// The carriers whose name holds the text of txtPesquisa; with false only the titles.
    void CarregarGrade(bool lblnCarregaDados);
    /// The open manifest lines of the carrier in txtCodigo.
    void CarregaGradeNotas();
    void Adicionar();
    void SalvarMotivo();
    void Imprimir();

protected:
private:
    QLineEdit* txtPesquisa = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtCNPJ = nullptr, *txtNota = nullptr;
    QPushButton* btnAdicionar = nullptr;
    tarvio::ui::Grid* GradeRomaneio = nullptr;
    QGroupBox* FraMotivo = nullptr;
    tarvio::ui::LimitedTextBox* txtMotivo = nullptr;
    QPushButton* btnSalvar = nullptr;
    tarvio::ui::ImageButton *btnPesquisar = nullptr, *btnImprimir = nullptr, *btnFechar = nullptr;

    /// The invoice and carrier a justification was asked for.
    struct Pendente {
        qint64 nota = 0;
        qint32 transportadora = 0;
    };

    void EscolherTransportadora(int linha);
    void PedirMotivo(const QString& aviso, const Pendente& pendente);
    void DescartarPendente();
    /// Inserts the line (an empty motive is not written) and says so; false when it
    /// was not written. An invoice another user put on a manifest meanwhile is refused.
    bool GravarLinha(qint64 nota, qint32 transportadora, const QString& motivo);
    qint32 Transportadora() const;

    std::optional<Pendente> m_pendente;
};
