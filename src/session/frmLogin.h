#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

/// "Login de Acesso": identifies the user, fills the session and opens the main window.
class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    /// The login statement's condition on the login name (bound); the password is
    /// verified in code against the stored hash or scrambled text.
    static QString CondicaoLogin();

public slots:
    void Validar();
    void btnSair_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    /// The caption, drawn by the window itself: it has no title bar and no close box
    /// (not a data label, so clearing the screen keeps it).
    QLabel* Titulo = nullptr;
    QLineEdit* txtLogin = nullptr;
    QLineEdit* txtSenha = nullptr;
    QToolButton* btnConectar = nullptr;
    QToolButton* btnSair = nullptr;

    bool m_carregado = false;
    bool m_podeFechar = false;
};

/// True when the typed password matches the stored one: a salted hash set by this
/// system, or the scrambled text of an earlier installation (also upper-cased, as
/// an insert stores it).
bool SenhaConfere(const QString& digitada, const QString& gravada);

/// False for a login name holding a control character: it is refused
/// before the database is asked.
bool LoginAceitavel(const QString& login);
