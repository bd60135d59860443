/*
 * Turns bytes into uppercase hexadecimal text, high half first, and pairs of digits in either case
 * back into bytes, with DigitoHexa as the one judge of what a digit is.
 */
#include "Comum/Cseguranca.h"

#include <algorithm>

namespace Cseguranca {

namespace {

constexpr char kDigitosHexa[] = "0123456789ABCDEF";

// A character that is not a hexadecimal digit counts as 0.
int ValorHexa(char c) { return std::max(0, DigitoHexa(c)); }

}  // namespace

int DigitoHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string BinParaHexa(std::string_view sBytes) {
  std::string sTexto;
  sTexto.reserve(sBytes.size() * 2);
  for (const char c : sBytes) {
    // A plain char may be signed, and a byte from 0x80 up would then index before the table.
    const auto b = static_cast<unsigned char>(c);
    sTexto += kDigitosHexa[b >> 4];
    sTexto += kDigitosHexa[b & 0x0F];
  }
  return sTexto;
}

std::string HexaParaBin(std::string_view sTexto) {
  std::string sBytes;
  sBytes.reserve(sTexto.size() / 2);
  // An odd last character is dropped: "4A7" gives the single byte 0x4A.
  for (std::size_t i = 0; i + 1 < sTexto.size(); i += 2)
    sBytes += static_cast<char>((16 * ValorHexa(sTexto[i]) + ValorHexa(sTexto[i + 1])) & 0xFF);
  return sBytes;
}

}  // namespace Cseguranca
