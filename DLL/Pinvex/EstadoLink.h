// State of the PIN pad link, shared by the caller's thread and IO_Pinpad_Thread.
//
// The hand-over between the two threads is carried by the atomic flags alone, in this order: the caller
// fills the transmit buffer and its length before it sets the send-request flag; the I/O thread writes a
// result before it sets the done flag, and sets the done flag before it clears the request flag. The
// waits do not poll: the caller sleeps on `sinalChamador` (woken by the I/O thread after each done flag and
// each queued response) and the I/O thread sleeps in the port's wait for a byte (woken by the caller's
// Despertar after each request and for a stop), so an open, idle library costs no processor time.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "DLL/Pinvex/Enquadramento.h"
#include "DLL/Pinvex/FilaRespostas.h"
#include "plataforma/biblioteca.h"
#include "plataforma/serial.h"

namespace pinvex {

// Wakes a thread that waits for a condition on atomics that another thread changes. The condition is
// always the truth; the signal only ends the sleep, so a wake-up is never lost: Avisar takes the mutex
// after the change, and the waiter looks at the condition under the same mutex before it sleeps.
class Sinal {
 public:
  void Avisar() {
    { std::lock_guard<std::mutex> trava(m_mutex); }
    m_condicao.notify_all();
  }

  template <class Condicao>
  void Aguardar(Condicao bPronto) {
    std::unique_lock<std::mutex> trava(m_mutex);
    m_condicao.wait(trava, bPronto);
  }

  // Returns the condition at the end: false when iMs passed first.
  template <class Condicao>
  bool AguardarPor(Condicao bPronto, std::uint32_t iMs) {
    std::unique_lock<std::mutex> trava(m_mutex);
    return m_condicao.wait_for(trava, std::chrono::milliseconds(iMs), bPronto);
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_condicao;
};

struct EstadoLink {
  // Caller's thread, only while the I/O thread is not running (opened before it starts, closed after it
  // stopped); the I/O thread uses it in between.
  std::unique_ptr<plataforma::PortaSerial> pPorta;

  // Caller's thread, before it sets bPedidoEnvio; the I/O thread frames it in place while the request stands.
  std::array<std::uint8_t, TAM_BUFFER_QUADRO> acTransmissao{};
  std::uint32_t iTamTransmissao = 0;

  std::atomic<bool> bPedidoEnvio{false};    // set by the caller, cleared by the I/O thread
  std::atomic<bool> bEnvioFeito{false};     // cleared by the caller, set by the I/O thread
  std::atomic<bool> bResultadoEnvio{false};  // I/O thread: the PIN pad acknowledged

  std::atomic<bool> bPedidoCancelamento{false};    // set by the caller, cleared by the I/O thread
  std::atomic<bool> bCancelamentoFeito{false};     // cleared by the caller, set by the I/O thread
  std::atomic<bool> bResultadoCancelamento{false};  // I/O thread: the PIN pad confirmed with EOT

  std::atomic<bool> bPedidoParada{false};  // caller: set to stop the thread, cleared before starting it

  // I/O thread: how many times its idle wait on the port ended. Tests read it to tell a thread that
  // sleeps from one that spins (a port whose wait returns at once, again and again).
  std::atomic<std::uint64_t> iEsperasOciosas{0};

  // I/O thread only (the tick of the last received byte lives in the assembly).
  MontagemQuadro montagem;

  // Put by the I/O thread, taken by the caller's thread (see FilaRespostas).
  FilaRespostas fila;

  // The I/O thread wakes the caller through it after each done flag and each queued response.
  Sinal sinalChamador;

  // Caller's thread only.
  std::thread thread;
  // Caller's thread only: keeps the library loaded while the thread runs (see plataforma::ModuloRetido).
  std::unique_ptr<plataforma::ModuloRetido> pModuloRetido;

  EstadoLink() = default;
  EstadoLink(const EstadoLink&) = delete;
  EstadoLink& operator=(const EstadoLink&) = delete;
  // A host that unloads the library without PP_Close would otherwise leave the thread running in code
  // that is about to be unmapped. Where the unload cannot wait for the thread (Windows), the library is
  // still held by the thread and this runs only at the process's end, when the thread is gone already.
  ~EstadoLink();
};

// The one link of the process.
EstadoLink& Link();

}  // namespace pinvex
