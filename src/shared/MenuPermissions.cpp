#include "shared/MenuPermissions.h"

#include "core/Module1.h"
#include "core/clsDados.h"
#include "shared/Passo.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

namespace tarvio::shared::menu_permissions {

namespace {

bool nomeMnu(const QString& nome) {
    return nome.left(3).toUpper() == QLatin1String("MNU");
}

// The menu items are the window's actions (a menu's own visibility is that of its
// action in the menu bar). Controls of screens open inside the window, such as the
// permission check boxes of the users register, are not menu items.
template <class F> void paraCadaItem(QWidget* form, F f) {
    for (QAction* a : form->findChildren<QAction*>())
        if (nomeMnu(a->objectName()))
            f(a->objectName(), [a](bool v) { a->setVisible(v); });
}

} // namespace

void ValidaMenus(QWidget* lobjForm) {
    if (!lobjForm)
        return;
    // Each step on its own: one that fails is logged and the next runs, so a failed
    // query leaves every item hidden rather than the menus half done.
    const QString tela = QStringLiteral("clsFuncoes"), rotina = QStringLiteral("ValidaMenus");
    tarvio::passo(tela, rotina,
                  [&] { paraCadaItem(lobjForm, [](const QString&, auto mostrar) { mostrar(false); }); });
    QStringList concedidos;
    tarvio::passo(tela, rotina, [&] {
        bool ok = false;
        const qint64 usuario = Module1::gstrCodigoUsuario.trimmed().toLongLong(&ok);
        // A user code that is not a number finds no grant (and never reaches the statement).
        if (!ok)
            return;
        for (tarvio::Registros rs = Dados().Consultar(
                 {.campos = QStringLiteral("tblCad.nomeMenu"),
    .tabela = QStringLiteral("Mov_Permissoes tblMov"),
    .sigla = QStringLiteral("tblMov"),
    .juncoes = QStringLiteral(" inner join Cad_Permissoes tblCad on tblMov.CodigoPermissao=tblCad.Codigo"),
    .condicao = QStringLiteral("CodigoUsuario=") + QString::number(usuario)});
             !rs.eof(); rs.moveNext())
            concedidos << rs.field(QStringLiteral("nomeMenu")).toString().trimmed().toUpper();
    });
    tarvio::passo(tela, rotina, [&] {
        paraCadaItem(lobjForm, [&concedidos](const QString& nome, auto mostrar) {
            if (concedidos.contains(nome.toUpper()))
                mostrar(true);
        });
    });
}

} // namespace tarvio::shared::menu_permissions
