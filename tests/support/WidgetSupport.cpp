#include "WidgetSupport.h"

#include "core/Module1.h"
#include "shared/clsFuncoes.h"
#include "ui/PrintPreviewService.h"
#include "ui/Screen.h"

namespace tarvio::test {

void registrarEstadoDasTelas() {
    aoReiniciarEstado([] {
        tarvio::ui::ScreenRegistry::reset();
        tarvio::ui::print_preview::setService(nullptr);
        Funcoes().LimparSessao();
    });
}

void usarArea(QMdiArea* area) {
    tarvio::ui::ScreenRegistry::setArea(area);
}

void instalar(std::shared_ptr<tarvio::ui::PrintPreviewService> servico) {
    tarvio::ui::print_preview::setService(std::move(servico));
}

void encerrarSessao() {
    entrarComo({}, {});
    Funcoes().LimparSessao();
}

} // namespace tarvio::test
