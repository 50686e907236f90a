#include "app/TelasRegistradas.h"
#include "core/Module1.h"
#include "core/Services.h"
#include "session/frmInicial.h"
#include "shared/frmConexao.h"
#include "ui/Application.h"
#include "ui/MessageBoxService.h"
#include "ui/Programa.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    tarvio::ui::Application app(argc, argv);
    tarvio::ui::prepararPrograma(app);
    tarvio::ui::installDesktopServices();

    RegistrarTelas();

    // The splash leads to the login, the login to the main window; a failure to
    // connect leads to the settings screen instead.
    Module1::etapas.mostrarInicial = [] {
        auto* splash = new frmInicial;
        splash->show();
        splash->setFocus();
    };
    Module1::etapas.mostrarConexao = [] {
        auto* tela = new frmConexao;
        tela->show();
        tela->activateWindow();
    };

    Module1::IniciarSistema();
    int code = 0;
    if (tarvio::services::exitRequested()) {
        code = tarvio::services::exitCode();
    } else {
        bool anyWindow = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            anyWindow = anyWindow || w->isVisible();
        // Nothing was opened: there is no screen to wait on.
        if (anyWindow)
            code = app.exec();
    }
    Module1::reset();
    return code;
}
