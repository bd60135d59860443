/*
 * Capitalises a copy of the text byte by byte, without consulting the locale.
 */
#include "testador/texto.h"

namespace testador {

std::string Maiusculas(std::string_view sTexto) {
  std::string sMaiusculas(sTexto);
  for (char& c : sMaiusculas)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return sMaiusculas;
}

}  // namespace testador
