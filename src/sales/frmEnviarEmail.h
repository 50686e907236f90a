#pragma once

#include "ui/Screen.h"

#include <QString>
#include <functional>

class QLineEdit;

namespace tarvio::ui {
class LimitedTextBox;
}

/// What the compose window needs of the quotation it sends.
struct EmailDaCotacao {
    qint32 cotacao = 0;
    QString cliente;      ///< the client's name as the outcome screen shows it
    QString emailCliente; ///< the client's addresses as stored (one or several)
    QString arquivo;      ///< the quotation document just written
    /// Runs when the window closes, whichever way.
    std::function<void()> volta;
};

/// "Enviar por E-mail": the quotation document to the client, To, Cc, subject and
/// message filled from the register and the templates and editable; "Enviar" sends
/// in the background and records what was sent.
class frmEnviarEmail : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmEnviarEmail(QWidget* parent = nullptr);

    /// Fills the window for that quotation.
    void Preparar(const EmailDaCotacao& dados);
    /// Checks the addresses and sends; the window closes once the server took it.
    void Enviar();

protected:
    void afterClose() override;

private:
    /// The addresses typed in the box, each checked; false (said, box focused) on one
    /// that is no address.
    bool enderecos(QLineEdit* caixa, QStringList& saida);

    EmailDaCotacao m_dados;
    QString m_login; // the user's login, for the record
    QLineEdit *txtPara = nullptr, *txtCopia = nullptr, *txtAssunto = nullptr, *txtAnexo = nullptr;
    tarvio::ui::LimitedTextBox* txtMensagem = nullptr;
};
