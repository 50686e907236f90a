#pragma once

#include "service/ListasDeChamados.h"
#include "ui/Screen.h"

#include <optional>

class QKeyEvent;
class QLineEdit;

namespace tarvio::ui {
class ChoiceList;
class Grid;
class ImageButton;
class LimitedTextBox;
} // namespace tarvio::ui

/// "Novo Chamado": a customer-service ticket opened on an item of an invoice, with
/// its first status, description and responsible.
class frmSACNovoChamado : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmSACNovoChamado(QWidget* parent = nullptr);

    /// Loads the client and the items of the invoice typed in txtNota.
    void CarregaDados(const QString& lStrNota);
    void Salvar();

protected:
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    tarvio::sac::CaixasCliente cliente;
    QLineEdit *txtReferencia = nullptr, *txtDescricaoProd = nullptr;
    tarvio::ui::ChoiceList *cboStatus = nullptr, *cboResponsavel = nullptr;
    tarvio::ui::ImageButton *btnPesquisar = nullptr, *btnSalvar = nullptr, *btnFechar = nullptr;
    QLineEdit* txtNota = nullptr;
    tarvio::ui::Grid* Grade = nullptr;
    tarvio::ui::LimitedTextBox* txtDescricao = nullptr;

    void Pesquisar();
    void EscolherItem(int linha);
    void Limpar();
    /// The ticket and its first step; the new ticket's code in lngChamado.
    bool Gravar(qint32& lngChamado);

    std::optional<QString> m_notaCarregada; // the number the boxes and items belong to
};
