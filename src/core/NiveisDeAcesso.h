#pragma once

#include <QString>

namespace tarvio {

/// Whether a user of this level may open the users register and save or remove a
/// login. Only Administração, the highest level, keeps the logins: so nobody who
/// saves one can grant a level above their own.
bool PodeCadastrarLogins(const QString& nivelDoUsuario);

} // namespace tarvio
