// The masked edit's rules (the CNPJ's mask of the configurator): what shows for the digits typed, the
// digits read back from a text, and where the caret goes.
#include <gtest/gtest.h>

#include <array>

#include "janelas/mascara.h"

namespace {

const janelas::Mascara kCnpj("99.999.999/9999-99;_");

TEST(Mascara, ContaAsVagasDeDigito) { EXPECT_EQ(kCnpj.Vagas(), 14u); }

struct CasoMostra {
  const char* pcDigitos;
  const char* pcMostrado;
};

TEST(Mascara, MostraOsDigitosNaOrdemEVagasComOCaractereDeVazio) {
  constexpr std::array kCasos{
      CasoMostra{"", "__.___.___/____-__"},
      CasoMostra{"112", "11.2__.___/____-__"},
      CasoMostra{"11222333000181", "11.222.333/0001-81"},
      // More than the slots, and what is no digit, are left out.
      CasoMostra{"1122233300018199", "11.222.333/0001-81"},
      CasoMostra{"11.222.333/0001-81", "11.222.333/0001-81"},
      CasoMostra{"a1b2", "12.___.___/____-__"},
  };
  for (const CasoMostra& caso : kCasos) EXPECT_EQ(kCnpj.Mostra(caso.pcDigitos), caso.pcMostrado) << caso.pcDigitos;
}

TEST(Mascara, DigitosDeUmTextoMostradoSaoSoOsDigitos) {
  EXPECT_EQ(kCnpj.Digitos("11.222.333/0001-81"), "11222333000181");
  EXPECT_EQ(kCnpj.Digitos("11.2__.___/____-__"), "112");
  EXPECT_EQ(kCnpj.Digitos("__.___.___/____-__"), "");
}

TEST(Mascara, CursorFicaDepoisDoUltimoDigito) {
  EXPECT_EQ(kCnpj.PosicaoApos(0), 0u);
  EXPECT_EQ(kCnpj.PosicaoApos(2), 3u);   // past the "." after "11"
  EXPECT_EQ(kCnpj.PosicaoApos(8), 11u);  // past the "/"
  EXPECT_EQ(kCnpj.PosicaoApos(14), 18u);
}

TEST(Mascara, SemCaractereDeVazioUsaSublinhado) {
  const janelas::Mascara mascara("999-9");
  EXPECT_EQ(mascara.Mostra("12"), "12_-_");
}

}  // namespace
