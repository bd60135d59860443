/*
 * Converts between fixed-width character fields and C++ numbers and texts; the functions share no
 * state, and unreadable numbers become 0 instead of an error.
 */
#include "DLL/Tessaly/Campos.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessaly {

int NumeroDoCampo(const char* pcCampo, std::size_t iTam) {
  int iNumero = 0;
  for (std::size_t i = 0; i < iTam; ++i) {
    // A bad field and a field of zeros both give 0, so callers cannot tell them apart.
    if (pcCampo[i] < '0' || pcCampo[i] > '9') return 0;
    iNumero = iNumero * 10 + (pcCampo[i] - '0');
  }
  return iNumero;
}

int InteiroDoTexto(std::string_view sTexto) {
  int iNumero = 0;
  const char* pcFim = sTexto.data() + sTexto.size();
  const auto [pcParou, erro] = std::from_chars(sTexto.data(), pcFim, iNumero);
  // Both checks matter: "12a" converts without error but stops at the a, and an out-of-range
  // number is consumed but reports an error; both give 0.
  return erro == std::errc() && pcParou == pcFim ? iNumero : 0;
}

void CopiaCortada(char* pcDestino, std::size_t iTamDestino, std::string_view sOrigem) {
  std::memcpy(pcDestino, sOrigem.data(), std::min(iTamDestino, sOrigem.size()));
}

std::string Decimal(int iNumero, int iDigitos) {
  char acTexto[16];
  const int iTam = std::snprintf(acTexto, sizeof acTexto, "%0*d", iDigitos, iNumero);
  return std::string(acTexto, static_cast<std::size_t>(iTam));
}

std::string CompletaComBrancos(std::string_view sTexto, std::size_t iTam) {
  std::string s(sTexto.substr(0, iTam));
  s.resize(iTam, ' ');
  return s;
}

int NumeroComoPinvex(std::string_view sTexto, std::size_t iDigitos) {
  // The copy gives strtol a terminator, so "1234" with two digits gives 12.
  const std::string sCampo(sTexto.substr(0, iDigitos));
  return static_cast<int>(std::strtol(sCampo.c_str(), nullptr, 10));
}

std::string TextoAteZero(const char* pcArea, std::size_t iMaximo) {
  // With no zero found, all iMaximo characters are taken.
  return std::string(pcArea, std::find(pcArea, pcArea + iMaximo, '\0'));
}

char* NovoTexto(std::string_view sTexto) {
  // Array new, matching the delete[] in _LiberaTexto.
  char* pcTexto = new char[sTexto.size() + 1];
  std::memcpy(pcTexto, sTexto.data(), sTexto.size());
  pcTexto[sTexto.size()] = '\0';
  return pcTexto;
}

}  // namespace tessaly
