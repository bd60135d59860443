/*
 * Holds the process's single link state and stops or detaches its thread on destruction.
 */
#include "DLL/Pinvex/EstadoLink.h"

namespace pinvex {

EstadoLink::~EstadoLink() {
  if (!thread.joinable()) return;
  if (plataforma::ProcessoEncerrando()) {
    thread.detach();
    return;
  }
  // Set before the wake-up, so the woken thread finds the stop request.
  bPedidoParada.store(true, std::memory_order_release);
  if (pPorta) pPorta->Despertar();
  thread.join();
}

EstadoLink& Link() {
  static EstadoLink stLink;
  return stLink;
}

}  // namespace pinvex
