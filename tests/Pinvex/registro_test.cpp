// Numbers read from the caller's areas and the command records built from them.
#include <string>

#include <gtest/gtest.h>

#include "DLL/Pinvex/Pinpadthread.h"
#include "DLL/Pinvex/Registro.h"

namespace {

using pinvex::LerNumero;
using pinvex::MontadorRegistro;

struct CasoNumero {
  const char* pcTexto;
  std::size_t iDigitos;
  int iValor;
};

void PrintTo(const CasoNumero& c, std::ostream* os) { *os << '"' << c.pcTexto << '"' << " em " << c.iDigitos; }


class LeituraDeNumero : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(LeituraDeNumero, ComoAConversaoDecimalUsualSobreOsDigitosDados) {
  EXPECT_EQ(LerNumero(GetParam().pcTexto, GetParam().iDigitos), GetParam().iValor) << GetParam().pcTexto;
}

INSTANTIATE_TEST_SUITE_P(Casos, LeituraDeNumero,
                         ::testing::Values(CasoNumero{"123", 3, 123}, CasoNumero{"012", 3, 12},
                                           CasoNumero{"1234", 3, 123}, CasoNumero{"99x", 2, 99},
                                           CasoNumero{" 12", 3, 12}, CasoNumero{"-05", 3, -5},
                                           CasoNumero{"+7a", 3, 7}, CasoNumero{"1a2", 3, 1},
                                           CasoNumero{"abc", 3, 0}, CasoNumero{"   ", 3, 0},
                                           CasoNumero{"- 1", 3, 0}, CasoNumero{"\t9", 2, 9}));

std::string Texto(const MontadorRegistro& registro) {
  return std::string(reinterpret_cast<const char*>(registro.Dados()), registro.Tamanho());
}

TEST(MontadorRegistro, MnemonicoEBlocosComSeuTamanhoEmTresDigitos) {
  MontadorRegistro registro("FNC");
  ASSERT_TRUE(registro.Bloco("abcdefXYZ", 6));
  ASSERT_TRUE(registro.Bloco("", 0));
  ASSERT_TRUE(registro.Bloco({"01", "000", "Z"}));
  EXPECT_EQ(Texto(registro), "FNC006abcdef00000601000Z");
}

// The record stays as built until it is sent: a wait for a response clears the command buffer, and a
// second record may be built meanwhile (the table update builds its own loads during a card reading).
TEST(MontadorRegistro, RegistroNaoMudaComEsperaNemComOutroMontador) {
  MontadorRegistro registro("DSP");
  ASSERT_TRUE(registro.Bloco("PAGAMENTO", 9));
  EXPECT_EQ(pinvex::PinpadWaitResponse("DSP", 0, nullptr), 31) << "nothing queued";
  MontadorRegistro outro("TLI");
  ASSERT_TRUE(outro.Bloco("00", 2));
  EXPECT_EQ(Texto(registro), "DSP009PAGAMENTO");
  EXPECT_EQ(Texto(outro), "TLI00200");
}

struct CasoTamanhoBloco {
  int iTamanho;
  bool bCabe;
};

void PrintTo(const CasoTamanhoBloco& c, std::ostream* os) { *os << c.iTamanho; }


class TamanhoDeBloco : public ::testing::TestWithParam<CasoTamanhoBloco> {};

// Three digits say 0 to 999; anything else is refused and leaves the record as it was.
TEST_P(TamanhoDeBloco, SoCabeDeZeroANovecentosENoventaENove) {
  const std::string sArea(1200, 'd');
  MontadorRegistro registro("TLR");
  EXPECT_EQ(registro.Bloco(sArea.data(), GetParam().iTamanho), GetParam().bCabe);
  if (GetParam().bCabe) {
    char acTamanho[4];
    std::snprintf(acTamanho, sizeof acTamanho, "%03d", GetParam().iTamanho);
    EXPECT_EQ(Texto(registro), "TLR" + std::string(acTamanho) + sArea.substr(0, GetParam().iTamanho));
  } else {
    EXPECT_EQ(Texto(registro), "TLR");
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, TamanhoDeBloco,
                         ::testing::Values(CasoTamanhoBloco{0, true}, CasoTamanhoBloco{1, true}, CasoTamanhoBloco{999, true},
                                           CasoTamanhoBloco{1000, false}, CasoTamanhoBloco{-1, false}));

TEST(MontadorRegistro, BlocoEmPartesAcimaDeNovecentosENoventaENoveNaoCabe) {
  const std::string sGrande(998, 'g');
  MontadorRegistro registro("CHP");
  EXPECT_FALSE(registro.Bloco({sGrande, "xy"}));
  EXPECT_EQ(Texto(registro), "CHP");
}

}  // namespace
