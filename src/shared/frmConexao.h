#pragma once

#include <QWidget>
#include <functional>

namespace tarvio::db {
class Connection;
}

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QStatusBar;
class QToolButton;

/// "Conexão com Banco de Dados": the kind and logon data of the main database. A
/// save refuses a value the configuration cannot hold, tests the settings on a
/// connection of its own (the working one stays when the test fails), stores them in
/// the local configuration and ends the program; they take effect at the next start.
class frmConexao : public QWidget {
    Q_OBJECT
public:
    explicit frmConexao(QWidget* parent = nullptr);

public slots:
    void Salvar();
    void Command3_Click();
    void MostrarTipo();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QRadioButton* Option1 = nullptr; // SQL Server
    QRadioButton* Option2 = nullptr; // Oracle
    QRadioButton* Option3 = nullptr; // Microsoft Access
    QGroupBox* FrameSQL = nullptr;
    QGroupBox* FrameOracle = nullptr;
    QGroupBox* FrameAccess = nullptr;
    QLineEdit* txtSQLUsuario = nullptr;
    QLineEdit* txtSQLSenha = nullptr;
    QLineEdit* txtSQLServidor = nullptr;
    QLineEdit* txtSQLDatabase = nullptr;
    QLineEdit* txtOracleUsuario = nullptr;
    QLineEdit* txtOracleSenha = nullptr;
    QLineEdit* txtOracleServidor = nullptr;
    QLineEdit* txtCaminho = nullptr;
    QToolButton* Command3 = nullptr;
    QToolButton* btnSalvar = nullptr;
    QToolButton* btnFechar = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void Carregar();
    /// '1', '2', '3', or '0' with no kind chosen.
    QString TipoEscolhido() const;
    /// Opens a connection as `abrir` does on a thread of its own and waits for it
    /// with the busy pointer, the window still painting; the failure's text, or a
    /// null string when it opened.
    QString TestarForaDaTela(const std::function<void(tarvio::db::Connection&)>& abrir);
    bool m_carregado = false;
    bool m_testando = false;
};
