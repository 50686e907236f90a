#pragma once

#include "core/ConhecimentoTransporte.h"
#include "ui/Screen.h"

class QGroupBox;
class QKeyEvent;
class QLineEdit;

namespace tarvio::ui {
class Grid;
class ImageButton;
} // namespace tarvio::ui

/// "Lançamento de Frete": a carrier's transport-document file read, shown and posted
/// with the invoice keys it covers.
class frmFinLancamentoFrete : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmFinLancamentoFrete(QWidget* parent = nullptr);

    /// Asks for the file and reads it.
    void Pesquisar();
    /// Fills the boxes and the key grid from the file at arq.
    void ImportaXMLTRANSP(const QString& arq);
    void Salvar();

protected:
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    QLineEdit *txtArquivo = nullptr, *txtConhecimento = nullptr, *txtDataPrevista = nullptr;
    QLineEdit *txtValor = nullptr, *txtICMS = nullptr;
    QLineEdit *txtNomeTrans = nullptr, *txtCNPJTrans = nullptr;
    QLineEdit *txtNomeDest = nullptr, *txtCNPJDest = nullptr, *txtNomeEmit = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr, *Frame6 = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::ImageButton *btnPesquisar = nullptr, *btnSalvar = nullptr, *btnFechar = nullptr;

    void LimparGrade();

    // The values as the file gives them: shown in the pt_BR way, posted as read.
    QString m_valor, m_icms, m_dataPrevista, m_cnpjTransportadora, m_cnpjDestinatario;
};
