#pragma once

#include "core/ConfiguracaoLocal.h"
#include "ui/Screen.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

/// "Configuração de E-mail": the mail server of this workstation and the templates
/// of the quotation's message; "Testar" sends a message to the address typed.
class frmConfEmail : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmConfEmail(QWidget* parent = nullptr);

    void Carregar();
    /// True when the settings were stored.
    bool Salvar();
    void Testar();

private:
    QLineEdit *txtServidor = nullptr, *txtPorta = nullptr, *txtUsuario = nullptr, *txtSenha = nullptr,
              *txtRemetente = nullptr, *txtNomeRemetente = nullptr, *txtArquivoCA = nullptr,
              *txtModeloAssunto = nullptr, *txtEnderecoTeste = nullptr;
    QComboBox* cboSeguranca = nullptr;
    QPlainTextEdit* txtModeloCorpo = nullptr;

    bool lerTela(tarvio::configuracao_local::Email& e);
};
