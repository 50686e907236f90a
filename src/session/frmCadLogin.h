#pragma once

#include "shared/RegisterScreen.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace tarvio::ui {
class ChoiceList;
}

/// "Cadastro de Login": a user, their level, the salesperson they act as with the
/// monthly goal, the address that gets a copy of the quotations they send by e-mail,
/// and their menu permissions.
///
/// The permission boxes (named after the menu item they grant) sit in the panel
/// Frame2, shown to the Administração level only: a loaded login's grants travel
/// through the screen and are written back on saving. Grants of menu items that
/// have no box are kept as they were.
class frmCadLogin : public tarvio::shared::RegisterScreen {
    Q_OBJECT
public:
    explicit frmCadLogin(QWidget* parent = nullptr);

    void GerarListas();
    /// Ticks the boxes of the loaded login's grants; false when they could not be read.
    bool PesquisaPermissoes();
    /// Rewrites the loaded login's grants; false after an error (logged).
    bool GravaPermissoes();

protected:
    void fillLists() override;
    bool checkBeforeSave() override;
    bool checkBeforeDelete() override;
    bool afterInsert(qint32 codigo) override;
    bool afterUpdate(qint32 codigo) override;
    void afterLoad(const QHash<QString, QVariant>& linha) override;

private:
    void cboNivel_Click();
    void criarPermissoes();
    QList<QCheckBox*> caixasPermissao() const;
    bool gravarConcessoes();

    QLineEdit* txtLogin = nullptr;
    QLineEdit* txtSenha = nullptr;
    QLineEdit* txtConfirmar = nullptr;
    tarvio::ui::ChoiceList* cboNivel = nullptr;
    tarvio::ui::ChoiceList* cboVendedor = nullptr;
    QLineEdit* txtMeta = nullptr;
    QLineEdit* txtEmail = nullptr;
    QGroupBox* Frame2 = nullptr;

    QStringList m_semCaixa;        // grants of the loaded login that no box shows
    bool m_permissoesLidas = true; // false: the grants could not be read, so none are written
};
