/*
 * Asks getenv for the name as spelled and, if that is unset, with its ASCII letters in capitals; a
 * variable set to empty text counts as found.
 */
#include "instalador/ambiente.h"

#include <algorithm>
#include <cstdlib>

namespace instalador {

std::string variavelAmbiente(const std::string& sNome) {
  if (const char* pcValor = std::getenv(sNome.c_str())) return pcValor;
  std::string sMaiusculas = sNome;
  std::transform(sMaiusculas.begin(), sMaiusculas.end(), sMaiusculas.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
  if (const char* pcValor = std::getenv(sMaiusculas.c_str())) return pcValor;
  return {};
}

}  // namespace instalador
