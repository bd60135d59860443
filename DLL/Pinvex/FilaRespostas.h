// The responses that the PIN pad sent and nobody took yet: a ring of ten fixed slots.
//
// One producer (the I/O thread puts) and one consumer (the caller's thread takes), without a lock: the
// producer fills a slot and its length before it raises the count, the consumer copies a slot out before
// it lowers the count, and the count is the only field that both change.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pinvex {

class FilaRespostas {
 public:
  static constexpr std::size_t NUM_POSICOES = 10;
  static constexpr std::size_t TAM_POSICAO = 4096;

  // I/O thread. Copies the payload into the next free slot. A full queue or a payload longer than a slot
  // drops it (false); the wait for it then runs into its time limit.
  bool Colocar(const std::uint8_t* pcPayload, std::size_t iTamanho);

  // Caller's thread. Copies the oldest payload into pcDestino, which holds TAM_POSICAO bytes, and returns
  // its length; nothing when the queue is empty.
  std::optional<std::size_t> Retirar(std::uint8_t* pcDestino);

  // Caller's thread. Drops every payload queued so far; one that the I/O thread puts meanwhile stays.
  void Descartar();
  // Either thread.
  bool Vazia() const { return m_iQuantidade.load(std::memory_order_acquire) == 0; }

  // Only while the I/O thread is not running.
  void Esvaziar();

 private:
  std::array<std::array<std::uint8_t, TAM_POSICAO>, NUM_POSICOES> m_aacPosicoes{};
  std::array<std::uint32_t, NUM_POSICOES> m_aiTamanhos{};
  std::uint32_t m_iEscrita = 0;              // written by the I/O thread only
  std::uint32_t m_iLeitura = 0;              // written by the caller's thread only
  std::atomic<std::uint32_t> m_iQuantidade{0};  // raised by the I/O thread, lowered by the caller's thread
};

}  // namespace pinvex
