// The PIN pad information that PP_GetInfo keeps for the table update: the first 20 characters of an answer
// longer than that, cleared by each PP_Open.
#include <string>

#include <gtest/gtest.h>

#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Pinvex.h"
#include "pinpad_de_teste.h"

namespace {

std::string Info() { return pinvex::Biblioteca().acInfoPinpad.data(); }

TEST(InfoPinpad, GuardaOsVintePrimeirosCaracteresDeUmaRespostaMaisLonga) {
  testepinvex::PinpadDeTeste pinpad(6);
  ASSERT_EQ(PP_Open("06"), 0);
  EXPECT_EQ(Info(), "");

  struct Passo {
    std::string sResposta;
    std::string sInfo;
  };
  const std::string sCem = "FABRICANTE-MODELO-01" + std::string(80, 'x');
  const Passo aPassos[] = {
      {std::string(20, 'v'), ""},                // 20 characters are not more than 20: nothing kept
      {sCem, "FABRICANTE-MODELO-01"},            // longer: its first 20
      {"OUTRA-RESPOSTA-CURTA", "FABRICANTE-MODELO-01"},  // a short one leaves it as it was
  };
  for (const auto& passo : aPassos) {
    pinpad->DefinirResposta("GIN", {0, passo.sResposta, 0});
    std::string sSaida(200, '#');
    ASSERT_EQ(PP_GetInfo("00", sSaida.data()), 0);
    EXPECT_EQ(sSaida.substr(0, passo.sResposta.size() + 1), passo.sResposta + "#");
    EXPECT_EQ(Info(), passo.sInfo);
  }

  EXPECT_EQ(PP_Close("                                "), 0);
  ASSERT_EQ(PP_Open("06"), 0);
  EXPECT_EQ(Info(), "") << "cleared by the next open";
  EXPECT_EQ(PP_Close("                                "), 0);
}

}  // namespace
