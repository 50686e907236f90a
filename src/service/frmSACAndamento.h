#pragma once

#include "service/ListasDeChamados.h"
#include "ui/Screen.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tarvio::ui {
class ChoiceList;
class Grid;
class ImageButton;
class LimitedTextBox;
} // namespace tarvio::ui

/// "Chamados em Andamento": the open tickets of the user (every one for the
/// administration), the history of the chosen one and the save of its next step,
/// which may hand it over or close it.
class frmSACAndamento : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmSACAndamento(QWidget* parent = nullptr);

    /// Loads the open tickets; with false only the titles.
    void CarregaDados(bool lblnCarregarDados);
    void Salvar();

private:
    tarvio::ui::Grid *Grade = nullptr, *GRadeHistorico = nullptr;
    tarvio::sac::CaixasCliente cliente;
    QLineEdit *txtReferencia = nullptr, *txtDescricaoProd = nullptr;
    tarvio::ui::ChoiceList *cboStatus = nullptr, *cboResponsavel = nullptr;
    QRadioButton *optAberto = nullptr, *optFechado = nullptr;
    tarvio::ui::ImageButton *btnSalvar = nullptr, *btnFechar = nullptr;
    QLineEdit* txtNota = nullptr;
    tarvio::ui::LimitedTextBox* txtDescricao = nullptr;
    QGroupBox* Frame2 = nullptr;

    void EscolherChamado(int linha);
    void Limpar();

    qint32 m_chamado = 0; // the ticket shown, whatever row of the list is current
};
