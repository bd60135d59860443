// The frame every operation shares, the binding to Pinvex, open, close, abort, display, the recorder and
// the accessors, against the Pinvex stand-in.
#include <array>
#include <cstring>
#include <functional>

#include "DLL/Tessaly/Gravacao.h"

#include "tests/Tessaly/tessaly_fixture.h"

namespace testetessaly {
namespace {

using tessaly::CTessaly;

// Runs a CTessaly against a spy in place of Pinvex and compares what reached the library, what
// came back to the caller, and what the trace and recorder received. Small helpers build the
// fixed-width request of PP_Open. Tests set the spy's answers or switch the recorder to replay,
// then call operations in an order that exposes the state kept between them: the open flag, the
// last error and the last display text. A table repeats the common checks for many operations, and
// the last tests cover a Pinvex that is incomplete or absent, and Split.
std::string Zeros(std::size_t n) { return std::string(n, '\0'); }
// Pads to a fixed width: "D:\PDV" has 6 characters and gets 250 zeros for a width of 256. s must
// not be longer than n, because the unsigned subtraction would wrap.
std::string ComZeros(const std::string& s, std::size_t n) { return s + Zeros(n - s.size()); }

// The request of "01" with the object's defaults.
std::string RequisicaoPadrao(const std::string& sDiretorio) {
  // Fields sit at fixed offsets: port at 0, access code at 2, five zeros at 15, two texts of 256
  // at 20 and 276, one byte at 532, the directory at 533 and sixteen digits at 789, 805 bytes in
  // total.
  return "01" "Tiago17051984" + Zeros(5) + Zeros(256) + Zeros(256) + "\x01" + ComZeros(sDiretorio, 256) +
         "4082915673021568";
}

// The host's extended request: port, then PP_OPEN_PARAM.
std::string RequisicaoDoHost(const std::string& sCodigo13) {
  // Same layout, with the fields after the five zeros all different from the defaults, so a test
  // can tell whose fields were sent. sCodigo13 must have 13 characters or the offsets move.
  return "02" + sCodigo13 + Zeros(5) + ComZeros("/var/log/pinvex.dbg", 256) + ComZeros("/var/log/pinvex.ser", 256) +
         std::string(1, '\0') + ComZeros("D:\\PDV", 256) + "1234567890123456";
}

TEST_F(TessalyComEspiao, OpenSemRequisicaoEstendidaMandaOsPadroes) {
  // The two-character text ends right after the port, so there is no access code to match and the
  // defaults are sent.
  EXPECT_EQ(pinpad->PP_Open("01"), 0);
  const auto vChamadas = espiao->Chamadas("PP_Open");
  ASSERT_EQ(vChamadas.size(), 1u);
  EXPECT_EQ(vChamadas[0].vsArgumentos[0], RequisicaoPadrao("C:\\LOJA"));
  EXPECT_TRUE(pinpad->PinpadAberto());
  EXPECT_EQ(trace.vLinhas,
            (std::vector<LinhaTrace>{{8, "Fluxo Y:\\Fontes\\DLL\\Tessaly\\CTessaly:150:CTessaly::PP_Open "},
                                     {1, "CTessaly::PP_Open diretoriobase=C:\\TEF\\ 0"},
                                     {5, "Tessa-PP_Open('01')"}}));
  EXPECT_EQ(gravador.vRegistros, (std::vector<RegistroGravado>{{"PIN", "PP_Open", "E", "0", "01"},
                                                               {"PIN", "PP_Open", "S", "0", "01"}}));
}

struct CasoOpen {
  const char* pcNome;
  std::string sRequisicao;
  bool bEstendida;
};

class OpenEstendido : public TessalyComEspiao, public ::testing::WithParamInterface<CasoOpen> {};

TEST_P(OpenEstendido, SoOCodigoDeAcessoSeguidoDeZeroPassaOsCamposDoHost) {
  const std::string sRequisicao = GetParam().sRequisicao;
  // The buffer holds zeros inside it; the fields after the first zero can arrive because PP_Open
  // reads them by position, not as one text.
  EXPECT_EQ(pinpad->PP_Open(sRequisicao.c_str()), 0);
  const auto vChamadas = espiao->Chamadas("PP_Open");
  ASSERT_EQ(vChamadas.size(), 1u);
  // Offset 15 is port plus access code, 2 + 13. Both outcomes keep the host's port 02; what
  // differs is whether the tail comes from the host or the defaults.
  const std::string sEsperada =
      GetParam().bEstendida ? "02" "Tiago17051984" + sRequisicao.substr(15)
                            : "02" "Tiago17051984" + RequisicaoPadrao("C:\\LOJA").substr(15);
  EXPECT_EQ(vChamadas[0].vsArgumentos[0], sEsperada);
}

// OutroCodigo changes one character of the code. SemZeroDepois puts X at offset 15 and resumes at
// 16, so every other byte stays as in the accepted request.
INSTANTIATE_TEST_SUITE_P(
    Casos, OpenEstendido,
    ::testing::Values(CasoOpen{"CodigoCerto", RequisicaoDoHost("Tiago17051984"), true},
                      CasoOpen{"OutroCodigo", RequisicaoDoHost("Tiago17051985"), false},
                      CasoOpen{"SemZeroDepois", "02" "Tiago17051984" "X" + RequisicaoDoHost("Tiago17051984").substr(16), false}),
    [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(TessalyComEspiao, OpenQueFalhaNaoAbreEGuardaOErro) {
  // Makes the spy answer PP_Open with 30; the code must reach the caller and UltimoErro unchanged,
  // and the open flag stays false.
  espiao->Responder("PP_Open", {30, "", ""});
  EXPECT_EQ(pinpad->PP_Open("01"), 30);
  EXPECT_FALSE(pinpad->PinpadAberto());
  EXPECT_EQ(pinpad->UltimoErro(), 30);
  // Open, close and display record "0" going out whatever the result.
  EXPECT_EQ(gravador.vRegistros.back(), (RegistroGravado{"PIN", "PP_Open", "S", "0", "01"}));
}

TEST_F(TessalyComEspiao, DisplayRepetidoChegaUmaVezEDeNovoDepoisDeReiniciado) {
  const char* pcTexto = "VENDA           R$ 12,34        ";
  EXPECT_EQ(pinpad->PP_Display(pcTexto), 0);
  // Clears what the first display left, so the empty lists below belong to the second call, which
  // returns 0 without reaching Pinvex.
  EsqueceTrace();
  gravador.vRegistros.clear();
  EXPECT_EQ(pinpad->PP_Display(pcTexto), 0);
  EXPECT_EQ(espiao->Chamadas("PP_Display").size(), 1u);
  EXPECT_EQ(trace.Dados(), std::vector<std::string>{});
  EXPECT_TRUE(gravador.vRegistros.empty());

  // Resets the last display text, so the same text goes to the PIN pad again. The abort is traced
  // but leaves no recorder entry.
  EXPECT_EQ(pinpad->PP_Abort(), 0);
  EXPECT_EQ(pinpad->PP_Display(pcTexto), 0);
  const auto vChamadas = espiao->Chamadas("PP_Display");
  ASSERT_EQ(vChamadas.size(), 2u);
  EXPECT_EQ(vChamadas[1].vsArgumentos[0], pcTexto);
  EXPECT_EQ(trace.Dados(), (std::vector<std::string>{"Tessa-PP_Abort()", "Tessa-PP_Display('VENDA           R$ 12,34        ')"}));
  EXPECT_EQ(gravador.vRegistros, (std::vector<RegistroGravado>{{"PIN", "PP_Display", "E", "0", pcTexto},
                                                               {"PIN", "PP_Display", "S", "0", pcTexto}}));
}

TEST_F(TessalyComEspiao, DisplayCurtoChegaCompletadoComBrancos) {
  EXPECT_EQ(pinpad->PP_Display("OLA"), 0);
  EXPECT_EQ(espiao->Chamadas("PP_Display").at(0).vsArgumentos[0], "OLA" + std::string(29, ' '));
}

TEST_F(TessalyComEspiao, CloseComMensagemVaziaMandaBrancosEDeixaODisplayVazio) {
  ASSERT_EQ(pinpad->PP_Open("01"), 0);
  EsqueceTrace();
  gravador.vRegistros.clear();
  // A failing close still clears the open flag; its 31 goes to the caller, the last error and the
  // trace, while the recorder keeps 0.
  espiao->Responder("PP_Close", {31, "", ""});
  EXPECT_EQ(pinpad->PP_Close(""), 31);
  const std::string sBrancos(32, ' ');
  EXPECT_EQ(espiao->Chamadas("PP_Close").at(0).vsArgumentos[0], sBrancos);
  EXPECT_FALSE(pinpad->PinpadAberto());
  EXPECT_EQ(pinpad->UltimoErro(), 31);
  EXPECT_EQ(trace.Dados(), (std::vector<std::string>{"Tessa-PP_Close('" + sBrancos + "') mensagem=[]",
                                                     "Tessa-retorno de PP_Close = 31"}));
  EXPECT_EQ(gravador.vRegistros, (std::vector<RegistroGravado>{{"PIN", "PP_Close", "E", "0", sBrancos},
                                                               {"PIN", "PP_Close", "S", "0", sBrancos}}));
  // The empty text is now the last one shown.
  EXPECT_EQ(pinpad->PP_Display(""), 0);
  EXPECT_TRUE(espiao->Chamadas("PP_Display").empty());
}

TEST_F(TessalyComEspiao, ReproducaoNaoChamaOPinvex) {
  gravador.bReproduzindo = true;
  // Recorded answers, used in order: the open gives 0 and the display 44. The recorded text X
  // differs from the one shown below, and the answer is used all the same.
  gravador.dReproducao = {{"PIN", "PP_Open", "S", "0", "01"}, {"PIN", "PP_Display", "S", "44", "X"}};
  EXPECT_EQ(pinpad->PP_Open("01"), 0);
  EXPECT_TRUE(pinpad->PinpadAberto());
  EXPECT_EQ(pinpad->PP_Display("PROCESSANDO                     "), 44);
  EXPECT_EQ(pinpad->UltimoErro(), 44);
  EXPECT_TRUE(espiao->vChamadas.empty());
  EXPECT_EQ(gravador.iFalhas, 0);
}

// A recording that runs out is a PIN pad that did not answer: the host hears of it and the operation
// fails; nothing reads as a success (an open PIN pad, a blank card).
TEST_F(TessalyComEspiao, ReproducaoQueAcabaAvisaOHostEFalha) {
  // Replay is on with nothing queued, so each call answers 31 and adds one to iFalhas.
  gravador.bReproduzindo = true;
  EXPECT_EQ(pinpad->PP_Open("01"), 31);
  EXPECT_FALSE(pinpad->PinpadAberto());
  EXPECT_EQ(gravador.iFalhas, 1);
  PP_GETCARD_PARAM stCartao;
  // Fills the record with a visible letter, so blanks in TipoCartao must have been written by the
  // failing PP_GetCard.
  std::memset(&stCartao, 'k', sizeof stCartao);
  int iTam = -1;
  char acDados[999];
  char acAviso[33];
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, acAviso), 31);
  EXPECT_EQ(gravador.iFalhas, 2);
  EXPECT_EQ(std::string(stCartao.TipoCartao, 2), "  ") << "no card";
  EXPECT_TRUE(espiao->vChamadas.empty());
}

TEST_F(TessalyComEspiao, AcessoresComOsValoresIniciais) {
  EXPECT_FALSE(pinpad->PinpadAberto());
  EXPECT_EQ(pinpad->UltimoErro(), 0);
  EXPECT_FALSE(pinpad->CartaoChipContato());
  EXPECT_EQ(pinpad->FabricantePinpad(), 0);
  EXPECT_EQ(pinpad->Reservado(), 0);
  // Null pointers detach the fixture's trace and recorder; the open that follows must work without
  // them and leave both lists empty.
  EXPECT_EQ(pinpad->Configura2("", nullptr, nullptr, 1), 0);
  // Without trace or recorder everything still runs.
  EXPECT_EQ(pinpad->PP_Open("01"), 0);
  EXPECT_TRUE(gravador.vRegistros.empty());
  EXPECT_TRUE(trace.vLinhas.empty());
}

TEST_F(TessalyComEspiao, ObtemFuncoesNaOrdemDoHostComChipDirectNoFim) {
  std::string sErro;
  // Loads the same library a second time to have its addresses and handle at hand; the loader
  // gives the same ones while it stays loaded.
  auto pEspiao = plataforma::BibliotecaDinamica::Carregar(PINVEX_ESPIAO, sErro);
  ASSERT_NE(pEspiao, nullptr);
  FuncoesPinvex stFuncoes{};
  void* hPinvex = nullptr;
  pinpad->ObtemFuncoes(&stFuncoes, &hPinvex);
  EXPECT_EQ(hPinvex, pEspiao->Handle()) << "the library's own handle, for the host's GetProcAddress";
  // Order of the pointers in FuncoesPinvex, which differs from the slot order of VTessaly:
  // PP_GetInfo comes right after PP_FinishChip, and the generic commands near the end.
  const char* apcNomes[] = {"PP_Open", "PP_Close", "PP_Abort", "PP_Display", "PP_StartGetKey", "PP_GetKey",
                            "PP_StartGetPIN", "PP_GetPIN", "PP_EncryptBuffer", "PP_GetDUKPT", "PP_StartRemoveCard",
                            "PP_RemoveCard", "PP_StartGetCard", "PP_GetCard", "PP_ResumeGetCard",
                            "PP_StartGoOnChip", "PP_GoOnChip", "PP_FinishChip", "PP_GetInfo", "PP_DisplayEx",
                            "PP_StartCheckEvent", "PP_CheckEvent", "PP_TableLoadInit", "PP_TableLoadRec",
                            "PP_TableLoadEnd", "PP_GetTimeStamp", "PP_StartGenericCmd", "PP_GenericCmd",
                            "PP_ChipDirect"};
  static_assert(std::size(apcNomes) == 29);
  void* apFuncoes[29];
  // Views the struct as 29 consecutive pointers, which holds as long as it contains nothing else;
  // a new member must also be added to the names above and the count.
  std::memcpy(apFuncoes, &stFuncoes, sizeof apFuncoes);
  for (std::size_t i = 0; i < 29; ++i) EXPECT_EQ(apFuncoes[i], pEspiao->Funcao(apcNomes[i])) << apcNomes[i];
}

// Each operation, its flow line, and whether it resets the last display text (then a repeated display
// reaches the PIN pad again).
struct CasoQuadro {
  const char* pcNome;
  int iLinha;
  bool bReiniciaDisplay;
  std::function<int(CTessaly&)> chamar;
};

// PP_Open, PP_Close and PP_Display have tests of their own above. Inputs are kept minimal but
// consistent: PP_TableLoadRec passes length 5 with "005AB", whose first three digits repeat that
// length, and PP_StartGoOnChip sets its tag pointers to null with zero lengths. The five
// operations marked false leave the last display text as it was.
const CasoQuadro CASOS_QUADRO[] = {
    {"PP_Abort", 304, true, [](CTessaly& p) { return p.PP_Abort(); }},
    {"PP_StartGetKey", 353, true, [](CTessaly& p) { return p.PP_StartGetKey(); }},
    {"PP_GetKey", 364, true, [](CTessaly& p) { return p.PP_GetKey(); }},
    {"PP_StartGetPIN", 390, true, [](CTessaly& p) { return p.PP_StartGetPIN(RegistroDoTexto<PP_STARTGETPIN_PARAM>("9")); }},
    {"PP_GetPIN", 448, true, [](CTessaly& p) { PP_GETPIN_PARAM s; char a[33] = {}; return p.PP_GetPIN(&s, a); }},
    {"PP_EncryptBuffer", 479, true, [](CTessaly& p) { char a[64] = {}; return p.PP_EncryptBuffer(RegistroDoTexto<PP_ENCRYPTBUFFER_PARAM>(""), a); }},
    {"PP_GetDUKPT", 520, true, [](CTessaly& p) { char a[64] = {}; return p.PP_GetDUKPT(RegistroDoTexto<PP_GETDUKPT_PARAM>(""), a); }},
    {"PP_StartRemoveCard", 547, true, [](CTessaly& p) { return p.PP_StartRemoveCard(nullptr); }},
    {"PP_RemoveCard", 568, true, [](CTessaly& p) { return p.PP_RemoveCard(); }},
    {"PP_StartGetCard", 599, true, [](CTessaly& p) { return p.PP_StartGetCard("", RegistroDoTexto<PP_STARTGETCARD_PARAM>(""), 0, nullptr); }},
    {"PP_GetCard", 703, true, [](CTessaly& p) { PP_GETCARD_PARAM s; int i; char d[999], a[33] = {}; return p.PP_GetCard(&s, &i, d, 0, a); }},
    {"PP_StartGoOnChip", 908, true, [](CTessaly& p) { auto s = RegistroDoTexto<PP_STARTGOONCHIP_PARAM>(std::string(83, '0') + "000"); s.iTamTags = 0; s.Tags = nullptr; s.iTamTagsOpt = 0; s.TagsOptAux = nullptr; return p.PP_StartGoOnChip(s); }},
    {"PP_GoOnChip", 1017, true, [](CTessaly& p) { PP_GOONCHIP_PARAM s; int i, j; char* b = nullptr; char* d = nullptr; char a[33] = {}; return p.PP_GoOnChip(&s, &i, &b, &j, &d, a); }},
    {"PP_FinishChip", 1120, true, [](CTessaly& p) { int i, j, k; char* a = nullptr; char* b = nullptr; return p.PP_FinishChip(RegistroDoTexto<PP_FINISHCHIP_PARAM>("0000"), 0, "", 0, "", 0, "", &i, &j, &a, &k, &b); }},
    {"PP_TableLoadRec", 1732, true, [](CTessaly& p) { return p.PP_TableLoadRec(1, 5, "005AB"); }},
    {"PP_ResumeGetCard", 869, true, [](CTessaly& p) { return p.PP_ResumeGetCard(); }},
    {"PP_DisplayEx", 1426, true, [](CTessaly& p) { return p.PP_DisplayEx(3, "ABC"); }},
    {"PP_StartCheckEvent", 1462, true, [](CTessaly& p) { return p.PP_StartCheckEvent(RegistroDoTexto<PP_STARTCHECKEVENT_PARAM>("1111")); }},
    {"PP_CheckEvent", 1516, true, [](CTessaly& p) { PP_CHECKEVENT_PARAM s; return p.PP_CheckEvent(&s); }},
    {"PP_TableLoadInit", 1573, true, [](CTessaly& p) { return p.PP_TableLoadInit(RegistroDoTexto<PP_TABLELOADINIT_PARAM>("012612140001")); }},
    {"PP_TableLoadEnd", 1761, true, [](CTessaly& p) { return p.PP_TableLoadEnd(); }},
    {"PP_GetTimeStamp", 1775, true, [](CTessaly& p) { char a[16] = {}; return p.PP_GetTimeStamp(1, a); }},
    {"PP_DefineWKPAN", 1592, false, [](CTessaly& p) { char a[256] = {}; return p.PP_DefineWKPAN(RegistroDoTexto<PP_DEFINEWKPAN_PARAM>("2"), a); }},
    {"PP_ChipDirect", 1657, false, [](CTessaly& p) { char a[64] = {}; return p.PP_ChipDirect(RegistroDoTexto<PP_CHIPDIRECT_PARAM>("01000"), a); }},
    {"PP_ChangeParameter", 1710, false, [](CTessaly& p) { return p.PP_ChangeParameter(RegistroDoTexto<PP_CHANGEPARAMETER_PARAM>("00")); }},
    {"PP_StartGenericCmd", 1847, false, [](CTessaly& p) { return p.PP_StartGenericCmd(RegistroDoTexto<PP_STARTGENERICCMD>("00002K3")); }},
    {"PP_GenericCmd", 1880, false, [](CTessaly& p) { PP_GENERICCMD s; char a[33] = {}; return p.PP_GenericCmd(&s, a); }},
};

class Quadro : public TessalyComEspiao, public ::testing::WithParamInterface<CasoQuadro> {};

TEST_P(Quadro, CabecalhoDeFluxoReinicioDoDisplayEUltimoErro) {
  const CasoQuadro& c = GetParam();
  const char* pcTexto = "TEXTO REPETIDO                  ";
  // Stores a last display text for the operation to reset or keep; the trace is then emptied so
  // that its first line is the operation's header.
  ASSERT_EQ(pinpad->PP_Display(pcTexto), 0);
  EsqueceTrace();
  espiao->Responder(c.pcNome, {1, "", ""});
  EXPECT_EQ(c.chamar(*pinpad), 1);
  EXPECT_EQ(pinpad->UltimoErro(), 1) << "also 1 and 2 are kept as the last error";
  ASSERT_FALSE(trace.vLinhas.empty());
  EXPECT_EQ(trace.vLinhas[0],
            (LinhaTrace{8, "Fluxo Y:\\Fontes\\DLL\\Tessaly\\CTessaly:" + std::to_string(c.iLinha) + ":CTessaly::" + c.pcNome + " "}));
  EXPECT_EQ(espiao->Chamadas(c.pcNome).size(), 1u);
  EXPECT_EQ(pinpad->PP_Display(pcTexto), 0);
  // Two calls when the operation cleared the last text, one when the repeated text was held back.
  EXPECT_EQ(espiao->Chamadas("PP_Display").size(), c.bReiniciaDisplay ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Operacoes, Quadro, ::testing::ValuesIn(CASOS_QUADRO),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// A Pinvex that lacks the key functions: those operations return 15 and call nothing; the others work.
class TessalyComPinvexIncompleto : public TessalyComEspiao {
 protected:
  TessalyComPinvexIncompleto() : TessalyComEspiao(PINVEX_ESPIAO_SEM_TECLAS) {}
};

TEST_F(TessalyComPinvexIncompleto, FuncaoAusenteDa15SemChamarNada) {
  EXPECT_EQ(pinpad->PP_StartGetKey(), 15);
  EXPECT_EQ(pinpad->PP_GetKey(), 15);
  EXPECT_EQ(pinpad->UltimoErro(), 15);
  EXPECT_TRUE(espiao->vChamadas.empty());
  EXPECT_EQ(trace.Dados(), std::vector<std::string>{});
  EXPECT_EQ(pinpad->PP_Abort(), 0);
  EXPECT_EQ(espiao->Chamadas("PP_Abort").size(), 1u);
  FuncoesPinvex stFuncoes{};
  pinpad->ObtemFuncoes(&stFuncoes, nullptr);
  EXPECT_EQ(stFuncoes.pPP_GetKey, nullptr);
  EXPECT_NE(stFuncoes.pPP_Abort, nullptr);
}

// Once the last object that loaded the library is gone, the library may have left the process: an object
// whose load failed hands out no address of it, nor any handle.
TEST_F(TessalyComEspiao, ObjetoSemPinvexNaoEntregaEnderecosDeUmaBibliotecaDescarregada) {
  // Releases the fixture's object first, so it no longer keeps the library loaded while the second
  // object is tested.
  pinpad.reset();
  tessaly::CTessaly semPinvex("NaoExiste.dll");
  FuncoesPinvex stFuncoes;
  // Garbage in place of nulls: every pointer found null below was written by ObtemFuncoes, not
  // left over.
  std::memset(&stFuncoes, 0xAB, sizeof stFuncoes);
  void* hPinvex = &stFuncoes;
  semPinvex.ObtemFuncoes(&stFuncoes, &hPinvex);
  EXPECT_EQ(hPinvex, nullptr);
  void* apFuncoes[29];
  std::memcpy(apFuncoes, &stFuncoes, sizeof apFuncoes);
  for (void* pFuncao : apFuncoes) EXPECT_EQ(pFuncao, nullptr);
  EXPECT_EQ(semPinvex.PP_Open("01"), 15);
}

TEST(Split, PartesVaziasEntreSeparadoresMasNaoNoFim) {
  const std::string S = "\xA7\xA7\xA7";
  EXPECT_EQ(tessaly::Split(""), std::vector<std::string>{});
  EXPECT_EQ(tessaly::Split("abc"), std::vector<std::string>{"abc"});
  EXPECT_EQ(tessaly::Split("a" + S + S + "b"), (std::vector<std::string>{"a", "", "b"}));
  // A separator at the end adds no empty part, whereas one at the start does, as the next line
  // shows: two leading separators give two empty parts.
  EXPECT_EQ(tessaly::Split("a" + S), (std::vector<std::string>{"a"}));
  EXPECT_EQ(tessaly::Split(S + S + "aviso"), (std::vector<std::string>{"", "", "aviso"}));
  // Two of the separator's three bytes do not split. The literal is broken before b because b is a
  // hexadecimal digit and would otherwise join the \xA7 escape.
  EXPECT_EQ(tessaly::Split("a\xA7\xA7" "b"), (std::vector<std::string>{"a\xA7\xA7" "b"}));
}

}  // namespace
}  // namespace testetessaly
