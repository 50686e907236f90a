#pragma once

#include "core/ConfiguracaoLocal.h"
#include "core/Correio.h"

#include <functional>

class QWidget;

namespace tarvio::shared {

/// The sender's server as the workstation's settings give it.
correio::Servidor servidorDe(const tarvio::configuracao_local::Email& configuracao);
/// The settings' sender on the message.
void remetenteDe(const tarvio::configuracao_local::Email& configuracao, correio::Mensagem& mensagem);

/// Sends in a worker thread so that the screen keeps drawing: a busy pointer and a
/// small window with "Cancelar" while it runs, then `pronto` on the screen's thread,
/// even when `dono` has gone meanwhile (pronto checks what it touches).
/// False (and nothing sent) when a send of this process is still running.
bool enviarEmSegundoPlano(QWidget* dono, const correio::Servidor& servidor, const correio::Mensagem& mensagem,
                          std::function<void(const correio::Resultado&)> pronto);

} // namespace tarvio::shared
