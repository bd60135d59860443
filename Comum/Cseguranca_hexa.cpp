#include "Comum/Cseguranca.h"

namespace Cseguranca {

namespace {

constexpr char kDigitosHexa[] = "0123456789ABCDEF";

int ValorHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

std::string BinParaHexa(std::string_view sBytes) {
  std::string sTexto;
  sTexto.reserve(sBytes.size() * 2);
  for (const char c : sBytes) {
    const auto b = static_cast<unsigned char>(c);
    sTexto += kDigitosHexa[b >> 4];
    sTexto += kDigitosHexa[b & 0x0F];
  }
  return sTexto;
}

std::string HexaParaBin(std::string_view sTexto) {
  std::string sBytes;
  sBytes.reserve(sTexto.size() / 2);
  for (std::size_t i = 0; i + 1 < sTexto.size(); i += 2)
    sBytes += static_cast<char>((16 * ValorHexa(sTexto[i]) + ValorHexa(sTexto[i + 1])) & 0xFF);
  return sBytes;
}

}  // namespace Cseguranca
