/*
 * Pins down both directions of the hexadecimal conversion, including how HexaParaBin treats
 * malformed text: it yields bytes instead of failing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Comum/Cseguranca.h"

namespace {

using Cseguranca::BinParaHexa;
using Cseguranca::HexaParaBin;

TEST(BinParaHexa, MaiusculasMetadeAltaPrimeiro) {
  // The explicit length 5 is needed: built from the literal alone, the string would end at the
  // leading zero byte.
  EXPECT_EQ(BinParaHexa(std::string("\x00\x01\xAB\xFF\x7F", 5)), "0001ABFF7F");
  EXPECT_EQ(BinParaHexa(""), "");
}

TEST(HexaParaBin, CasosDoTexto) {
  struct Caso {
    const char* pcTexto;
    std::string sBytes;
  };
  const std::array<Caso, 7> aCasos = {{
      {"0001ABFF7F", std::string("\x00\x01\xAB\xFF\x7F", 5)},
      {"abcdef", "\xAB\xCD\xEF"},
      {"00f", std::string(1, '\0')},  // a last odd character is ignored
      {"0G", std::string(1, '\0')},   // anything not hexadecimal counts as 0
      {"G1", "\x01"},
      {"zz1", std::string(1, '\0')},
      {"", ""},
  }};
  for (const Caso& stCaso : aCasos) {
    SCOPED_TRACE(stCaso.pcTexto);
    EXPECT_EQ(HexaParaBin(stCaso.pcTexto), stCaso.sBytes);
  }
}

TEST(HexaParaBin, IdaEVoltaDeTodosOsBytes) {
  std::string sTodos;
  // Covers the zero byte and those above 0x7F, where a signed char would turn negative; 256 bytes
  // give 512 digits.
  for (int i = 0; i < 256; ++i) sTodos += static_cast<char>(i);
  const std::string sTexto = BinParaHexa(sTodos);
  EXPECT_EQ(sTexto.size(), 512u);
  EXPECT_EQ(HexaParaBin(sTexto), sTodos);
}

}  // namespace
