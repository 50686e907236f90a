#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

/// "Tarvio - Sistema de Cotações": the main window. Menus and toolbar route to the
/// screens, nothing more; the login adapts them to the user's level.
///
/// A menu item that opens a working screen is enabled only when that screen has been
/// registered with RegistrarTela (by the program's start-up, under the item's name);
/// until then the item is there and disabled.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget* parent = nullptr);
    ~frmPrincipal() override;

    /// Shows the one main window (created when needed), maximised.
    static frmPrincipal* Abrir();
    /// The open main window, if any.
    static frmPrincipal* Instancia();

    /// How the screen behind a menu item opens (e.g. "mnu_mov_retorno" opens the
    /// daily agenda). Toolbar buttons use the item of the same screen.
    static void RegistrarTela(const QString& nomeMenu, const std::function<void()>& abrir);
    static void RemoverTelas();
    static bool TelaDisponivel(const QString& nomeMenu);

    /// A menu item (a top-level menu is its menu-bar action) by name, any case.
    QAction* Item(const QString& nome) const;
    /// The toolbar's buttons, in the order they stand on it. The level rules name them,
    /// never count them, so a button added to the bar moves no rule.
    enum class BotaoBarra {
        Agenda,
        AgendaDiaria,
        AtualizacaoBanco,
        CotacaoFrete,
        Romaneio,
        ImportarXML,
        PainelResultados,
        Sair,
    };
    QAction* Botao(BotaoBarra botao) const;
    QToolBar* Toolbar1 = nullptr;
    QMdiArea* MDIArea = nullptr;
    /// Text of the first panel of StatusBar1.
    QString Painel1() const;
    void MostrarStatus(const QString& texto);

    /// The rules of the user's level, applied by the login right after the window
    /// shows; later rules win over earlier ones and over ValidaMenus. A seller then
    /// gets the daily agenda.
    void AplicarNivel(const QString& nivel);

    /// The firm's data and the PDF viewer's path, for document generation.
    void VerificaDadosEmpresa();
    void VerificaCaminhoAcrobat();

public slots:
    /// F10: the keyboard goes to the menu bar, on the first menu the user sees.
    void AtivarMenu();
    void menu_versao_Click();
    void Botao3_Click();
    void mnu_Conf_Conexao_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CriarMenus();
    void CriarToolbar();
    void AbrirTela(const QString& nomeMenu);
    /// Opens the screen of an item and gives it the status text shown while it is active.
    void AbrirComStatus(const QString& nomeMenu, const QString& status);
    /// "Janela": the open screens, the next and previous one, cascade and tile.
    void CriarMenuJanela();
    void AjustarDisponiveis();
    /// Items under another item's grant, and their buttons, shown as that item is.
    void AcompanharConcessoes();

    QLabel* m_painel1 = nullptr;
    QMap<BotaoBarra, QAction*> m_botoes;
    QStringList m_bloqueados; // disabled by the level rules whatever the registry says
    bool m_fechando = false;
    static inline QPointer<frmPrincipal> s_instancia;
};
