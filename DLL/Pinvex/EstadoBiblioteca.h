// State that the PP_ exports share. Touched only by the caller's thread (one call at a time).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pinvex {

inline constexpr std::size_t TAM_BUFFER_COMANDO = 10240;
inline constexpr std::size_t TAM_INFO_PINPAD = 20;

struct EstadoBiblioteca {
  // Between a successful PP_Open and the next PP_Close.
  bool bAberta = false;
  // A start/poll command is running; only the start functions set it, PP_Close and PP_Abort clear it.
  bool bComandoEmAndamento = false;
  // The first 20 characters of the last PP_GetInfo answer longer than that, NUL-terminated; the table
  // update tells the PIN pad's maker from it.
  std::array<char, TAM_INFO_PINPAD + 1> acInfoPinpad{};
  // Each command record is built here, and PinpadWaitResponse leaves each response it takes here.
  std::array<std::uint8_t, TAM_BUFFER_COMANDO> acBufferComando{};
};

EstadoBiblioteca& Biblioteca();

}  // namespace pinvex
