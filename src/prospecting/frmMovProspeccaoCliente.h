#pragma once

#include "ui/Screen.h"

#include <QString>
#include <functional>

class QLineEdit;
class QRadioButton;

namespace tarvio::ui {
class Grid;
class LimitedTextBox;
} // namespace tarvio::ui

namespace tarvio::prospeccao {
class HistoricoCompras;
}

/// "Prospecção de Clientes" of one client: its figures, its open contacts and purchase
/// history; the salesperson records the conversation on every open contact of the
/// client and may end them.
class frmMovProspeccaoCliente : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovProspeccaoCliente(QWidget* parent = nullptr);

    /// Loads the open live contact with that code; the screen is cleared first.
    void CarregarDados(qint32 llngCodigoProspeccao);
    /// Called after a confirm has written the contacts (the agenda reloads its list).
    void setAoSalvar(std::function<void()> aoSalvar) { m_aoSalvar = std::move(aoSalvar); }

private:
    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::Grid* gradeProspeccao = nullptr;

    void Confirmar();

    tarvio::ui::LimitedTextBox* txtMensagemSupervisor = nullptr;
    QLineEdit* txtNome = nullptr;
    tarvio::ui::LimitedTextBox* txtObservacoes = nullptr;
    QRadioButton* optSim = nullptr;
    QRadioButton* optNao = nullptr;
    QLineEdit* txtCodCliente = nullptr;
    tarvio::prospeccao::HistoricoCompras* historico = nullptr;

    qint32 m_cliente = 0;
    QString m_pessoaContato; ///< the loaded contact's stored contact person
    std::function<void()> m_aoSalvar;
};
