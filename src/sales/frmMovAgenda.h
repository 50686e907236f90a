#pragma once

#include "ui/Screen.h"

class QLineEdit;
class QPlainTextEdit;
class QGroupBox;

namespace tarvio::ui {
class ImageButton;
} // namespace tarvio::ui

namespace tarvio::sales {

/// One agenda note as the daily agenda lists it: what the note screen shows.
struct NotaDaAgenda {
    QString codigo, cnpj, razao, ddd, telefone, data, mensagem;
};

} // namespace tarvio::sales

/// "Dados da Agenda": one agenda note of the salesperson, removed once dealt with.
class frmMovAgenda : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmMovAgenda(QWidget* parent = nullptr);

    /// Shows the note as the daily agenda's row holds it.
    void Mostrar(const tarvio::sales::NotaDaAgenda& nota);
    /// Fills the boxes from the live note with that code (nothing when there is none).
    void PesquisarDados(qint32 llngCodigo);
    /// Removes the note shown (F9): asks first, then clears the screen and the
    /// daily agenda's list of notes.
    void Excluir();

private:
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtCNPJ = nullptr;
    QLineEdit* txtRazao = nullptr;
    QLineEdit* txtDDD = nullptr;
    QLineEdit* txtTelefone = nullptr;
    QLineEdit* txtData = nullptr;
    QGroupBox* fraMensagem = nullptr;
    // Editable for notes taken during the call; never stored.
    QPlainTextEdit* txtMensagem = nullptr;
    tarvio::ui::ImageButton* btnExcluir = nullptr;
    tarvio::ui::ImageButton* btnFechar = nullptr;
};
