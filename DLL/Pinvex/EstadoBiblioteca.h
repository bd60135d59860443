// State that the PP_ exports share. Touched only by the caller's thread (one call at a time).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pinvex {

inline constexpr std::size_t TAM_BUFFER_COMANDO = 10240;
inline constexpr std::size_t TAM_INFO_PINPAD = 20;
// How much of the card reading's input is kept for the table update and the resume.
inline constexpr std::size_t TAM_ENTRADA_LEITURA = 436;

// The start/poll commands, as the polls compare them.
enum ComandoAtual : std::int32_t {
  CMD_NENHUM = 0,
  CMD_GET_KEY = 1,
  CMD_GET_PIN = 2,
  CMD_GET_CARD = 3,
  CMD_REMOVE_CARD = 4,
  CMD_GO_ON_CHIP = 5,
  CMD_CHECK_EVENT = 6,
};

struct EstadoBiblioteca {
  // Between a successful PP_Open and the next PP_Close.
  bool bAberta = false;
  // A start/poll command is running; only the start functions set it, PP_Close and PP_Abort clear it.
  bool bComandoEmAndamento = false;
  // Which start/poll command runs (or ran last); the generic command leaves it as it was.
  std::int32_t iComandoAtual = CMD_NENHUM;
  // Card-reading context: the caller's value (zero: none, and nothing to resume) and the first characters
  // of the reading's input, from which the table update takes the network index and the timestamp.
  std::intptr_t iContextoLeitura = 0;
  std::array<char, TAM_ENTRADA_LEITURA> acEntradaLeitura{};
  // Table updates that succeeded since the reading started (PP_StartGetCard).
  int iAtualizacoesLeitura = 0;
  // The first 20 characters of the last PP_GetInfo answer longer than that, NUL-terminated; the table
  // update tells the PIN pad's maker from it.
  std::array<char, TAM_INFO_PINPAD + 1> acInfoPinpad{};
  // PinpadWaitResponse leaves each response it takes here (records are built by MontadorRegistro), and
  // its length in iTamResposta.
  std::array<std::uint8_t, TAM_BUFFER_COMANDO> acBufferComando{};
  std::size_t iTamResposta = 0;
};

EstadoBiblioteca& Biblioteca();

}  // namespace pinvex
