#pragma once

#include "sales/support_vendas.h"
#include "support/WidgetSupport.h"

#include <QString>
#include <QWidget>

namespace tarvio::ui {
class Screen;
}

namespace tarvio::test::cadastros {

using vendas::VendasTest;

using tarvio::test::controle;
/// Presses a key on a control, as a user would with that control focused.
void tecla(QWidget* controle, int key);
/// Text of a line box or a multi-line box; writes it likewise.
QString texto(QWidget* caixa);
void escrever(QWidget* caixa, const QString& texto);
/// The open screen with that caption, if any.
tarvio::ui::Screen* telaAberta(const QString& titulo);

} // namespace tarvio::test::cadastros
