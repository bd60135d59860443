/*
 * Passes payloads between two threads by copying them into and out of a ring; the count alone
 * tells full from empty, since the two indexes are equal in both cases.
 */
#include "DLL/Pinvex/FilaRespostas.h"

#include <cstring>

namespace pinvex {

bool FilaRespostas::Colocar(const std::uint8_t* pcPayload, std::size_t iTamanho) {
  // Acquire: the slot under the write index is free only once the consumer's copy of it is complete.
  if (iTamanho > TAM_POSICAO || m_iQuantidade.load(std::memory_order_acquire) == NUM_POSICOES) return false;
  std::memcpy(m_aacPosicoes[m_iEscrita].data(), pcPayload, iTamanho);
  m_aiTamanhos[m_iEscrita] = static_cast<std::uint32_t>(iTamanho);
  m_iEscrita = (m_iEscrita + 1) % NUM_POSICOES;
  // Release publishes the slot's bytes and length to the consumer's acquire load.
  m_iQuantidade.fetch_add(1, std::memory_order_release);
  return true;
}

std::optional<std::size_t> FilaRespostas::Retirar(std::uint8_t* pcDestino) {
  if (m_iQuantidade.load(std::memory_order_acquire) == 0) return std::nullopt;
  const std::size_t iTamanho = m_aiTamanhos[m_iLeitura];
  std::memcpy(pcDestino, m_aacPosicoes[m_iLeitura].data(), iTamanho);
  m_iLeitura = (m_iLeitura + 1) % NUM_POSICOES;
  m_iQuantidade.fetch_sub(1, std::memory_order_release);
  return iTamanho;
}

void FilaRespostas::Descartar() {
  const std::uint32_t iQuantos = m_iQuantidade.load(std::memory_order_acquire);
  // With read index 8 and 4 queued, (8 + 4) % 10 = 2, the next slot to be written.
  m_iLeitura = (m_iLeitura + iQuantos) % NUM_POSICOES;
  // Subtracting the count read above, not storing 0, keeps a payload queued since then counted.
  m_iQuantidade.fetch_sub(iQuantos, std::memory_order_release);
}

void FilaRespostas::Esvaziar() {
  m_iEscrita = 0;
  m_iLeitura = 0;
  m_iQuantidade.store(0, std::memory_order_release);
}

}  // namespace pinvex
