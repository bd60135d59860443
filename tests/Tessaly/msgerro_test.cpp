// The texts of the return codes, over the whole table and outside it.
#include "tests/Tessaly/tessaly_fixture.h"

namespace testetessaly {
namespace {

// Checks the texts MsgErro gives for the codes in its table, the trace it writes, and its refusal
// of other codes. A parameterised test takes one row at a time, shows a text first, calls MsgErro,
// then compares both texts and the full trace. Showing the same text again afterwards proves that
// the object's last display text survived. A separate test tries codes outside the table and
// expects the caller's strings untouched.
struct CasoMsgErro {
  int iCodigo;
  int iIndice;
  std::string sPinpad;
  std::string sCheckOut;
};

// Thirty-two blanks, the PIN pad text of codes with nothing to show there. It must stay above
// CASOS, which copies it while the globals are initialised in order.
const std::string B32(32, ' ');

// The index counts rows without gaps while the codes jump: code 22 is row 12 and code 30 is row
// 13. PIN pad texts are 32 characters, two halves of 16, and may be blank when the check-out text
// is not, as for 44.
const CasoMsgErro CASOS[] = {
    {10, 0, B32, "10 - ERRO PINPAD"}, {11, 1, B32, "11 - ERRO PINPAD"}, {12, 2, B32, "12 - ERRO PINPAD"},
    {13, 3, B32, "13 - ERRO PINPAD"}, {14, 4, B32, "14 - ERRO PINPAD"}, {15, 5, B32, "15 - ERRO PINPAD"},
    {16, 6, B32, "16 - ERRO PINPAD"}, {17, 7, B32, "17 - ERRO PINPAD"}, {18, 8, B32, "18 - ERRO PINPAD"},
    {19, 9, B32, "19 - ERRO PINPAD"}, {20, 10, B32, "20 - "}, {21, 11, B32, "21 - ERRO PINPAD"},
    {22, 12, B32, "22 - ERRO PINPAD"}, {30, 13, B32, "30 - ERRO PINPAD"}, {31, 14, B32, "31 - ERRO PINPAD"},
    {32, 15, B32, "32 - ERRO PINPAD"}, {33, 16, B32, "33 - ERRO PINPAD"}, {34, 17, B32, "34 - ERRO PINPAD"},
    {40, 18, B32, "40 - ERRO PINPAD"},
    {41, 19, "ERRO DE LEITURA TENTE NOVAMENTE ", "41 - ERRO DE LEITURA TENTE NOVAMENTE"},
    {42, 20, B32, "42 - ERRO PINPAD"},
    {43, 21, "CARTAO REMOVIDO                 ", "43 - CARTAO REMOVIDO"},
    {44, 22, B32, "44 - PINPAD OCUPADO  TENTE NOVAMENTE"},
    {50, 23, B32, "50 - PROBL.MOD.SAM - LIGUE HELP DESK"},
    {51, 24, B32, "51 - PROBL.MOD.SAM - LIGUE HELP DESK"},
    {52, 25, B32, "52 - PROBL.MOD.SAM - LIGUE HELP DESK"},
    {60, 26, "CARTAO COM ERRO OU MAL INSERIDO ", "60 - CARTAO COM ERRO OU MAL INSERIDO"},
    {61, 27, "CARTAO COM ERRO OU MAL INSERIDO ", "61 - CARTAO COM ERRO OU MAL INSERIDO"},
    {62, 28, "CARTAO INVALIDO                 ", "62 - CARTAO INVALIDO"},
    {63, 29, "CARTAO BLOQUEADO                ", "63 - CARTAO BLOQUEADO"},
    {64, 30, "CARTAO INVALIDO                 ", "64 - CARTAO INVALIDO"},
    {65, 31, "CARTAO VENCIDO                  ", "65 - CARTAO VENCIDO"},
    {66, 32, "CARTAO INVALIDO                 ", "66 - CARTAO INVALIDO"},
    {67, 33, "     CARTAO        INVALIDADO   ", "67 - CARTAO INVALIDADO"},
    {68, 34, "CARTAO INVALIDO                 ", "68 - CARTAO INVALIDO"},
    {69, 35, "CARTAO INVALIDO                 ", "69 - CARTAO INVALIDO"},
    {70, 36, "MODO INVALIDO   PASSE O CARTAO  ", "70 - MODO INVALIDO, PASSE O CARTAO"},
    {71, 37, "   CARTAO NAO        ACEITO     ", "71 - CARTAO NAO ACEITO"},
    {72, 38, "     SALDO        INSUFICIENTE  ", "72 - SALDO INSUFICIENTE NO MOEDEIRO"},
    {73, 39, "EXCEDE LIMITE   POR TRANSACAO   ", "73 - EXCEDE LIMITE POR TRANSACAO"},
    {74, 40, "     CARTAO        NAO EFETIVO  ", "74 - CARTAO NAO EFETIVO"},
    {75, 41, " CARTAO POSSUI   MOEDA INVALIDA ", "75 - CARTAO POSSUI MOEDA INVALIDA"},
    {76, 42, "CARTAO INVALIDO                 ", "76 - CARTAO INVALIDO"},
    {80, 43, "   MAIS DE UM       CARTAO      ", "80 - MAIS DE UM CARTAO APRESENTADO"},
    {81, 44, "ERRO COMUNICACAO  COM O CARTAO  ", "81 - ERRO DE COMUNICACAO COM O CARTAO"},
    {82, 45, "CART. INVALIDADO USE CHIP/TARJA ", "82 - CARTAO INVALIDADO USE CHIP/TARJA"},
    {83, 46, "CARTAO INVALIDO  USE CHIP/TARJA ", "83 - CARTAO INVALIDO, USE CHIP/TARJA"},
    {84, 47, " MODO INVALIDO   USE CHIP/TARJA ", "84 - MODO INVALIDO, USE CHIP/TARJA"},
    {85, 48, "   NAO ACEITO    USE CHIP/TARJA ", "85 - NAO ACEITO, USE CHIP/TARJA"},
};

class MsgErro : public TessalyComEspiao, public ::testing::WithParamInterface<CasoMsgErro> {};

TEST_P(MsgErro, TextosETraceDaEntrada) {
  const CasoMsgErro& c = GetParam();
  ASSERT_EQ(pinpad->PP_Display("ANTES                           "), 0);
  // Drops the lines of PP_Display, so the comparison below sees MsgErro's alone.
  EsqueceTrace();
  std::string sPinpad, sCheckOut;
  EXPECT_TRUE(pinpad->MsgErro(c.iCodigo, sPinpad, sCheckOut));
  EXPECT_EQ(sPinpad, c.sPinpad);
  EXPECT_EQ(sCheckOut, c.sCheckOut);
  // Cuts the two-digit code and " - ", five characters: "63 - CARTAO BLOQUEADO" leaves "CARTAO
  // BLOQUEADO". For code 20 the cut lands exactly at the end and gives an empty string.
  const std::string sTextoCheckOut = c.sCheckOut.substr(5);
  const std::string sCodigo = std::to_string(c.iCodigo), sIndice = std::to_string(c.iIndice);
  // The index is printed as a number beside iCodErro, but the two lines after it carry a literal
  // [i].
  EXPECT_EQ(trace.Textos(),
            (std::vector<std::string>{
                "Fluxo Y:\\Fontes\\DLL\\Tessaly\\CTessaly:1789:CTessaly::MsgErro ",
                "Tessa-iCodErro       =  " + sCodigo, "Tessa-i              =  " + sIndice,
                "Tessa-MensagensErroTessa[" + sIndice + "].iCodErro  = " + sCodigo,
                "Tessa-MensagensErroTessa[i].sMsgErroPinpad       = " + c.sPinpad,
                "Tessa-MensagensErroTessa[i].sMsgErroCheckOut     = " + sTextoCheckOut,
                "Tessa-sMsgErroPinpad         = " + c.sPinpad, "Tessa-sMsgErroCheckOut       = " + c.sCheckOut}));
  // Neither the last error nor the last display text changes.
  EXPECT_EQ(pinpad->UltimoErro(), 0);
  // A text equal to the last one is answered with 0 and not sent on, so the count stays at 1; had
  // MsgErro replaced the last text, it would be 2.
  EXPECT_EQ(pinpad->PP_Display("ANTES                           "), 0);
  EXPECT_EQ(espiao->Chamadas("PP_Display").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tabela, MsgErro, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::to_string(info.param.iCodigo); });

TEST_F(TessalyComEspiao, MsgErroForaDaTabelaDevolveFalsoSemMexerNosTextos) {
  // Picks both sides of the table, some gaps between its groups (23, 35, 45, 77), a negative code
  // and a large one.
  for (int iCodigo : {0, 1, 2, 9, 23, 35, 45, 77, 86, -15, 1000}) {
    std::string sPinpad = "antes", sCheckOut = "antes";
    EXPECT_FALSE(pinpad->MsgErro(iCodigo, sPinpad, sCheckOut)) << iCodigo;
    EXPECT_EQ(sPinpad, "antes");
    EXPECT_EQ(sCheckOut, "antes");
  }
  // Dados leaves out the flow header, so this says that no data line is written.
  EXPECT_EQ(trace.Dados(), std::vector<std::string>{});
}

}  // namespace
}  // namespace testetessaly
