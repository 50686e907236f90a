#pragma once

#include "ui/Screen.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tarvio::ui {
class Grid;
class ImageButton;
} // namespace tarvio::ui

/// "Pós-Vendas": the after-sales call of a dispatched order, where its delivery is
/// confirmed.
class frmMovPosVendas : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovPosVendas(QWidget* parent = nullptr);

    /// Loads the order with that code (Cad_Pedidos.Codigo) as the agenda would.
    void PesquisarDados(qint32 llngCodigo);
    /// Shows an order as the daily agenda lists it: its items by lStrPedido (the
    /// invoice number), the client's most bought products through the invoice lStrNota.
    void CarregaDados(const QString& lStrPedido, const QString& lStrNota, const QString& lstrNome,
                      const QString& lStrExpedicao, const QString& lStrEntrega, const QString& lstrDDD,
                      const QString& lstrTelefone);
    /// Confirms the delivery when "Sim" is chosen.
    void Salvar();

private:
    QLineEdit* txtNota = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtExpedicao = nullptr;
    QLineEdit* txtEntrega = nullptr;
    QLineEdit* txtDDD = nullptr;
    QLineEdit* txtTelefone = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    QGroupBox* fraItens = nullptr;
    tarvio::ui::Grid* gradeItens = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optSim = nullptr;
    QRadioButton* optNao = nullptr;
    tarvio::ui::ImageButton* btnSalvar = nullptr;
    tarvio::ui::ImageButton* btnFechar = nullptr;
};
