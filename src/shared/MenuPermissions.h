#pragma once

class QWidget;

/// The menu permission check of sellers.
namespace tarvio::shared::menu_permissions {

/// Hides every menu item of the window whose name begins with "mnu"
/// (any case), then shows again those granted to the logged-in user in
/// Mov_Permissoes, names compared without regard to case. Every error is ignored.
void ValidaMenus(QWidget* lobjForm);

} // namespace tarvio::shared::menu_permissions
