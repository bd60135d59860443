// The identification checks and the command line.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "configurador/Identificacao.h"
#include "configurador/LinhaComando.h"

namespace {

struct CasoCnpj {
  const char* pcCnpj;
  bool bValido;
};

// For 112223330001 the weighted sum is 102, and 102 mod 11 is 3, so the first check digit is 11 -
// 3 = 8. With that 8 included the sum is 120, the remainder 10 and the second digit 1. Fourteen
// zeros pass because both sums are 0. The remaining cases have the wrong length or contain
// punctuation.
const std::array kCnpjs = {
    CasoCnpj{"11222333000181", true},  CasoCnpj{"11444777000161", true},  CasoCnpj{"00000000000000", true},
    CasoCnpj{"11222333000182", false},  // second check digit wrong
    CasoCnpj{"11222333000191", false},  // first check digit wrong
    CasoCnpj{"1122233300018", false},   CasoCnpj{"112223330001811", false}, CasoCnpj{"", false},
    CasoCnpj{"11.222.333/0001", false},
};

class Cnpj : public ::testing::TestWithParam<CasoCnpj> {};

TEST_P(Cnpj, DigitosVerificadores) { EXPECT_EQ(ValidaCnpj(GetParam().pcCnpj), GetParam().bValido); }

INSTANTIATE_TEST_SUITE_P(Casos, Cnpj, ::testing::ValuesIn(kCnpjs));

TEST(NumeroPdv, UmA9999EmQuatroDigitos) {
  EXPECT_EQ(PdvFormatado("12"), "0012");
  EXPECT_EQ(PdvFormatado("1"), "0001");
  EXPECT_EQ(PdvFormatado("9999"), "9999");
  EXPECT_EQ(PdvFormatado("0012"), "0012");
  // Nothing is trimmed or partly read: a leading space or a trailing letter rejects the whole
  // text, and 10000 would not fit in four digits.
  for (const char* pcInvalido : {"0", "10000", "-1", "", "12a", " 12"}) EXPECT_FALSE(PdvFormatado(pcInvalido)) << pcInvalido;
}

struct CasoLinha {
  std::vector<std::string> vArgumentos;
  bool bPorArgumentos;
  bool bSeguro;
  bool bAtualizacao;
};

// Five arguments count only if the password is not empty. An option is recognised at any position
// and makes four others unnecessary, but its case matters, so "-SSL" leaves the window mode.
const std::array kLinhas = {
    CasoLinha{{}, false, false, false},
    CasoLinha{{"11222333000181", "h", "1", "s"}, false, false, false},
    CasoLinha{{"11222333000181", "h", "1", "", "12"}, false, false, false},
    CasoLinha{{"11222333000181", "h", "1", "s", "12"}, true, false, false},
    CasoLinha{{"-ssl"}, true, true, false},
    CasoLinha{{"x", "-atualizacao"}, true, false, true},
    CasoLinha{{"-atualizacao", "-ssl"}, true, true, true},
    CasoLinha{{"-SSL"}, false, false, false},
};

class Linha : public ::testing::TestWithParam<CasoLinha> {};

TEST_P(Linha, ModoEOpcoes) {
  const LinhaComando linha = LeLinhaComando(GetParam().vArgumentos);
  EXPECT_EQ(linha.bPorArgumentos, GetParam().bPorArgumentos);
  EXPECT_EQ(linha.bSeguro, GetParam().bSeguro);
  EXPECT_EQ(linha.bAtualizacao, GetParam().bAtualizacao);
}

INSTANTIATE_TEST_SUITE_P(Casos, Linha, ::testing::ValuesIn(kLinhas));

TEST(Porta, DecimalOu6810) {
  EXPECT_EQ(PortaOuPadrao("7000"), 7000);
  EXPECT_EQ(PortaOuPadrao("porta"), 6810);
  EXPECT_EQ(PortaOuPadrao(""), 6810);
  // Numeric, but above 65535, the highest port, so it falls back like text that is no number.
  EXPECT_EQ(PortaOuPadrao("70000"), 6810);
}

}  // namespace
