#pragma once

#include "core/ConfiguracaoLocal.h"
#include "core/Correio.h"

#include <functional>

class QWidget;

namespace tarvio::shared {

/// The sender's server as the workstation's settings give it.
Correio::Servidor servidorDe(const ConfiguracaoLocal::Email& configuracao);
/// The settings' sender on the message.
void remetenteDe(const ConfiguracaoLocal::Email& configuracao, Correio::Mensagem& mensagem);

/// Sends in a worker thread so that the screen keeps drawing: a busy pointer and a
/// small window with "Cancelar" while it runs, then `pronto` on the screen's thread.
/// False (and nothing sent) when a send of this process is still running.
bool enviarEmSegundoPlano(QWidget* dono, const Correio::Servidor& servidor, const Correio::Mensagem& mensagem,
                          std::function<void(const Correio::Resultado&)> pronto);

} // namespace tarvio::shared
