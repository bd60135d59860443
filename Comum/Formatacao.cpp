/*
 * Formats straight into the string's spare room, and only when the text turns out longer grows the
 * string and formats a second time.
 */
#include "Comum/Formatacao.h"

#include <algorithm>
#include <cstdio>

namespace comum {

void AcrescentaFormatado(std::string& sDestino, const char* pcFormato, va_list args) {
  if (pcFormato == nullptr) return;
  va_list argsCopia;
  // The first vsnprintf uses up args, so the second pass needs a copy taken beforehand.
  va_copy(argsCopia, args);
  const std::size_t iInicio = sDestino.size();
  const std::size_t iFolga = std::max<std::size_t>(sDestino.capacity() - iInicio, 128);
  sDestino.resize(iInicio + iFolga);
  // The string keeps one more byte for its terminator, so iFolga + 1 bytes may be written.
  const int iEscrito = std::vsnprintf(sDestino.data() + iInicio, iFolga + 1, pcFormato, args);
  if (iEscrito < 0) {
    sDestino.resize(iInicio);
  } else if (static_cast<std::size_t>(iEscrito) > iFolga) {
    // With 128 free and 300 to write, the first pass is cut but returns 300, the exact size to
    // grow to.
    sDestino.resize(iInicio + static_cast<std::size_t>(iEscrito));
    std::vsnprintf(sDestino.data() + iInicio, static_cast<std::size_t>(iEscrito) + 1, pcFormato, argsCopia);
  } else {
    sDestino.resize(iInicio + static_cast<std::size_t>(iEscrito));
  }
  va_end(argsCopia);
}

std::string Formata(const char* pcFormato, va_list args) {
  std::string sTexto;
  AcrescentaFormatado(sTexto, pcFormato, args);
  return sTexto;
}

}  // namespace comum
