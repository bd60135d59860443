/*
 * Classifies a text by testing each byte against explicit character ranges, so the locale has no
 * influence; an empty text fails the decimal check and passes the other two.
 */
#include "ferramentas/PinpadVirtual/texto.h"

namespace pinpadvirtual {

bool SoDigitos(std::string_view sTexto) {
  if (sTexto.empty()) return false;
  for (char c : sTexto)
    if (c < '0' || c > '9') return false;
  return true;
}

bool SoHexadecimal(std::string_view sTexto) {
  for (char c : sTexto)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool Imprimivel(std::string_view sTexto) {
  for (unsigned char c : sTexto)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace pinpadvirtual
