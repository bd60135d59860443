// The PP_ exports as a host sees them: the library loaded by name ("Pinvex.dll"), every function bound by
// name, driven against the virtual PIN pad.
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DLL/Pinvex/Pinvex.h"
#include "pinpad_de_teste.h"
#include "pinvex_carregada.h"
#include "plataforma/relogio.h"
#include "plataforma/biblioteca.h"

namespace {

using testepinvex::PinpadDeTeste;

constexpr std::uint8_t CAN = 0x18;

constexpr int PORTA = 7;
const std::string REQUISICAO_SIMPLES = "07";  // and its NUL
const std::string MENSAGEM = "PAGAMENTO       APROVADO        ";

class ExportacoesPinvex : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_pinvex.Carregar()); }

  PinpadDeTeste m_pinpad{PORTA};
  testepinvex::PinvexCarregada m_pinvex;
  pinvexcarregada::FuncoesPinvex& m_pp = m_pinvex.pp;
};

TEST_F(ExportacoesPinvex, AbreComCanEOpnRecusaSegundaAberturaEFechaComClo) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  EXPECT_EQ(m_pinpad.Controles(CAN), 1);
  EXPECT_EQ(m_pinpad.Quadros(), std::vector<std::string>{"OPN000"});

  const std::size_t iAntes = m_pinpad->Recebidos().size();
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 14);
  EXPECT_EQ(m_pinpad->Recebidos().size(), iAntes) << "a second open sends nothing";

  EXPECT_EQ(m_pp.PP_Close(MENSAGEM.c_str()), 0);
  EXPECT_EQ(m_pinpad.Quadros().back(), "CLO032" + MENSAGEM);
  EXPECT_EQ(m_pp.PP_Display(MENSAGEM.c_str()), 15);
}

TEST_F(ExportacoesPinvex, RequisicaoEstendidaAbreAPortaDosDoisPrimeirosDigitos) {
  std::string sRequisicao(805, '\0');
  sRequisicao.replace(0, 2, "07");
  sRequisicao.replace(2, 13, "Tiago17051984");
  EXPECT_EQ(m_pp.PP_Open(sRequisicao.data()), 0);
  EXPECT_EQ(m_pinpad.Quadros(), std::vector<std::string>{"OPN000"});
}

TEST_F(ExportacoesPinvex, PortaQueNaoExisteDa30) {
  EXPECT_EQ(m_pp.PP_Open("99"), 30);
  EXPECT_TRUE(m_pinpad->Recebidos().empty());
}

TEST_F(ExportacoesPinvex, PortaSemPinpadDa31DepoisDeTresCansEFechaAPorta) {
  m_pinpad->SemEotNosProximosCancelamentos(3);
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 31);
  EXPECT_EQ(m_pinpad.Controles(CAN), 3);
  EXPECT_TRUE(m_pinpad.Quadros().empty());
  EXPECT_EQ(m_pp.PP_Display(MENSAGEM.c_str()), 15);
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0) << "the port was let go";
}

TEST_F(ExportacoesPinvex, OpnComStatusDeErroDevolveOStatusEFicaFechada) {
  m_pinpad->DefinirResposta("OPN", {42, "", 0});
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 42);
  EXPECT_EQ(m_pp.PP_Display(MENSAGEM.c_str()), 15);
}

TEST_F(ExportacoesPinvex, CloseSemReconhecimentoDa31MasFechaMesmoAssim) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinpad->NakNosProximos(3);
  EXPECT_EQ(m_pp.PP_Close(MENSAGEM.c_str()), 31);
  EXPECT_EQ(m_pp.PP_Display(MENSAGEM.c_str()), 15);
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
}

TEST_F(ExportacoesPinvex, AbortMandaCanEDa0ComOEot) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinpad->LimparRegistro();
  EXPECT_EQ(m_pp.PP_Abort(), 0);
  EXPECT_EQ(m_pinpad.Controles(CAN), 1);
}

TEST_F(ExportacoesPinvex, DisplaySemReconhecimentoDa31) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinpad->NakNosProximos(3);
  EXPECT_EQ(m_pp.PP_Display(MENSAGEM.c_str()), 31);
}

// A blocking command that runs out of time gives 31; its late answer is dropped by the next command's wait
// (had it been taken for the next command's, its empty data would leave the output area untouched).
TEST_F(ExportacoesPinvex, RespostaAtrasadaDaLugarAoComandoSeguinte) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinpad->DefinirResposta("DSP", {0, "", 5200});
  EXPECT_EQ(m_pp.PP_Display(MENSAGEM.c_str()), 31);
  plataforma::Dormir(600);  // the late answer arrives now, before the next command
  m_pinpad->DefinirResposta("GTS", {0, "2024010112", 0});
  char acSaida[32];
  std::memset(acSaida, '#', sizeof acSaida);
  EXPECT_EQ(m_pp.PP_GetTimeStamp("00", acSaida), 0);
  EXPECT_EQ(std::string(acSaida, 11), "2024010112#");
}

TEST_F(ExportacoesPinvex, StatusDoPinpadPassaComoEstaSemCopiarNada) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinpad->DefinirResposta("GTS", {13, "", 0});
  char acSaida[16];
  std::memset(acSaida, '#', sizeof acSaida);
  EXPECT_EQ(m_pp.PP_GetTimeStamp("00", acSaida), 13);
  EXPECT_EQ(std::string(acSaida, sizeof acSaida), std::string(sizeof acSaida, '#'));
}

// The library's state goes with it: unloading it while open stops the I/O thread and lets the port go,
// so the next load opens the same port.
#if !defined(_WIN32)
TEST_F(ExportacoesPinvex, DescarregarAbertaNaoDeixaAThreadParaTras) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinvex.Descarregar();
  ASSERT_NO_FATAL_FAILURE(m_pinvex.Carregar());
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
}
#else
// Windows unloads a library under the loader's lock, which its I/O thread needs to end: the library stays
// loaded, open and idle while the thread runs, instead of hanging the host in FreeLibrary. Loaded again,
// it is the same library, still open, until PP_Close.
TEST_F(ExportacoesPinvex, DescarregarAbertaDeixaAMesmaBibliotecaAbertaAtePPClose) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinvex.Descarregar();
  ASSERT_NO_FATAL_FAILURE(m_pinvex.Carregar());
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 14) << "still open";
  EXPECT_EQ(m_pp.PP_Close(MENSAGEM.c_str()), 0);
  EXPECT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
}
#endif

// One blocking command: what the export is given, the record that must reach the PIN pad, and the data
// of the answer that must come back in the output area.
struct CasoComando {
  const char* pcNome;
  std::string sEntrada;
  std::string sTags;
  std::function<int(const pinvexcarregada::FuncoesPinvex&, const char*, const char*, char*)> fChamar;
  std::string sRegistro;
  std::string sDados;  // the PIN pad's answer; for exports without output, nothing is copied
  bool bSaida;
};

void PrintTo(const CasoComando& c, std::ostream* os) { *os << c.pcNome; }

class ComandosBloqueantes : public ExportacoesPinvex, public ::testing::WithParamInterface<CasoComando> {};

TEST_P(ComandosBloqueantes, MandamOBlocoCertoECopiamSoOsDadosDaResposta) {
  const auto& caso = GetParam();
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinpad->DefinirResposta(caso.sRegistro.substr(0, 3), {0, caso.sDados, 0});

  // Areas larger than any offset read, the rest of them filled with dots.
  std::string sEntrada = caso.sEntrada + std::string(4096 - caso.sEntrada.size(), '.');
  std::string sTags = caso.sTags + std::string(4096 - caso.sTags.size(), '.');
  std::string sSaida(2048, '#');
  EXPECT_EQ(caso.fChamar(m_pp, sEntrada.data(), sTags.data(), sSaida.data()), 0);
  EXPECT_EQ(m_pinpad.Quadros().back(), caso.sRegistro);
  const std::string sCopiado = caso.bSaida ? caso.sDados : "";
  EXPECT_EQ(sSaida.substr(0, sCopiado.size() + 1), sCopiado + "#") << "exactly the data, nothing after it";
}

std::string EntradaChipDirect3() {
  std::string s = "03" + std::string(2003, '-') + "K" + std::string(32, 'z');
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComandosBloqueantes,
    ::testing::Values(
        CasoComando{"Display", MENSAGEM, "", [](auto& pp, auto e, auto, auto) { return pp.PP_Display(e); },
                    "DSP032" + MENSAGEM, "", false},
        CasoComando{"EncryptBuffer", std::string(51, 'e') + "fora", "",
                    [](auto& pp, auto e, auto, auto s) { return pp.PP_EncryptBuffer(e, s); },
                    "ENB051" + std::string(51, 'e'), "CIFRADO012345678", true},
        CasoComando{"GetDUKPT", "3ABfora", "", [](auto& pp, auto e, auto, auto s) { return pp.PP_GetDUKPT(e, s); },
                    "GDU0033AB", "KSN00000000001", true},
        CasoComando{"ChangeParameter99", "99" + std::string(198, 'p'), "",
                    [](auto& pp, auto e, auto, auto) { return pp.PP_ChangeParameter(e); },
                    "CNG200" + ("99" + std::string(198, 'p')), "", false},
        CasoComando{"DefineWKPANCom1", "1" + std::string(35, 'w'), "",
                    [](auto& pp, auto e, auto, auto s) { return pp.PP_DefineWKPAN(e, s); },
                    "DWK036" + ("1" + std::string(35, 'w')), "WK-OK", true},
        CasoComando{"DefineWKPANOutro", "2" + std::string(262, 'w'), "",
                    [](auto& pp, auto e, auto, auto s) { return pp.PP_DefineWKPAN(e, s); },
                    "DWK263" + ("2" + std::string(262, 'w')), "WK-OK", true},
        CasoComando{"ChipDirectForma2", "02003ABCDEF", "",
                    [](auto& pp, auto e, auto, auto s) { return pp.PP_ChipDirect(e, s); }, "CHP01102003ABCDEF",
                    "9000", true},
        CasoComando{"ChipDirectForma3", EntradaChipDirect3(), "",
                    [](auto& pp, auto e, auto, auto s) { return pp.PP_ChipDirect(e, s); },
                    "CHP03803000K" + std::string(32, 'z'), "9000", true},
        CasoComando{"ChipDirectOutraForma", "09xyz", "",
                    [](auto& pp, auto e, auto, auto s) { return pp.PP_ChipDirect(e, s); }, "CHP00509000", "9000",
                    true},
        CasoComando{"GetInfoCem", "00", "", [](auto& pp, auto e, auto, auto s) { return pp.PP_GetInfo(e, s); },
                    "GIN00200", std::string(100, 'i'), true},
        CasoComando{"DisplayEx", "005ABCDEfora", "",
                    [](auto& pp, auto e, auto, auto) { return pp.PP_DisplayEx(e); }, "DEX008005ABCDE", "", false},
        CasoComando{"TableLoadInit", "010123456789fora", "",
                    [](auto& pp, auto e, auto, auto) { return pp.PP_TableLoadInit(e); }, "TLI012010123456789", "",
                    false},
        CasoComando{"TableLoadRec", "02005ab004cfora", "",
                    [](auto& pp, auto e, auto, auto) { return pp.PP_TableLoadRec(e); }, "TLR01102005ab004c", "",
                    false},
        CasoComando{"TableLoadEnd", "", "", [](auto& pp, auto, auto, auto) { return pp.PP_TableLoadEnd(); },
                    "TLE000", "", false},
        CasoComando{"GetTimeStamp", "01", "", [](auto& pp, auto e, auto, auto s) { return pp.PP_GetTimeStamp(e, s); },
                    "GTS00201", "2024010112", true},
        CasoComando{"FinishChip", "0000002EEEE001X", "002TTTT",
                    [](auto& pp, auto e, auto t, auto s) { return pp.PP_FinishChip(e, t, s); },
                    "FNC0150000002EEEE001X007002TTTT", "00091A0A", true}),
    [](const auto& info) { return info.param.pcNome; });


// A PIN pad that answers unlike its command's format (or firmware that appends a key serial number) must
// not write past the caller's area: each output export fills at most its documented size, here with the
// longest answer a response can carry. The bytes right after the area stay as they were.
struct CasoSaidaLimitada {
  const char* pcNome;
  std::string sEntrada;
  std::function<int(const pinvexcarregada::FuncoesPinvex&, const char*, char*)> fChamar;
  const char* pcMnemonico;
  std::size_t iTamanhoArea;
};

void PrintTo(const CasoSaidaLimitada& c, std::ostream* os) { *os << c.pcNome; }

class SaidaLimitada : public ExportacoesPinvex, public ::testing::WithParamInterface<CasoSaidaLimitada> {};

TEST_P(SaidaLimitada, RespostaMaisLongaNaoPassaDaArea) {
  const auto& caso = GetParam();
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  std::string sResposta(999, ' ');
  for (std::size_t i = 0; i < sResposta.size(); ++i) sResposta[i] = static_cast<char>('A' + i % 26);
  m_pinpad->DefinirResposta(caso.pcMnemonico, {0, sResposta, 0});

  constexpr std::size_t GUARDA = 64;
  std::string sEntrada = caso.sEntrada + std::string(4096, '.');
  std::string sSaida(caso.iTamanhoArea + GUARDA, '#');
  EXPECT_EQ(caso.fChamar(m_pp, sEntrada.data(), sSaida.data()), 0);
  EXPECT_EQ(sSaida.substr(0, caso.iTamanhoArea), sResposta.substr(0, caso.iTamanhoArea));
  EXPECT_EQ(sSaida.substr(caso.iTamanhoArea), std::string(GUARDA, '#')) << "written past the area";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaLimitada,
    ::testing::Values(
        CasoSaidaLimitada{"EncryptBuffer", std::string(51, 'e'),
                          [](auto& pp, auto e, auto s) { return pp.PP_EncryptBuffer(e, s); }, "ENB", 16},
        CasoSaidaLimitada{"GetDUKPT", "3AB", [](auto& pp, auto e, auto s) { return pp.PP_GetDUKPT(e, s); }, "GDU",
                          20},
        CasoSaidaLimitada{"GetTimeStamp", "01", [](auto& pp, auto e, auto s) { return pp.PP_GetTimeStamp(e, s); },
                          "GTS", 10},
        CasoSaidaLimitada{"DefineWKPAN", "1" + std::string(35, 'w'),
                          [](auto& pp, auto e, auto s) { return pp.PP_DefineWKPAN(e, s); }, "DWK", 256},
        CasoSaidaLimitada{"GetInfo", "00", [](auto& pp, auto e, auto s) { return pp.PP_GetInfo(e, s); }, "GIN", 240}),
    [](const auto& info) { return info.param.pcNome; });

// The length field of an answer may say more than arrived: only what arrived is handed on.
TEST_F(ExportacoesPinvex, TamanhoDeclaradoMaiorQueOsDadosCopiaSoOQueChegou) {
  ASSERT_EQ(m_pp.PP_Open(REQUISICAO_SIMPLES.c_str()), 0);
  m_pinpad->SemRespostaNosProximos(1);
  m_pinpad->LimparRegistro();
  char acSaida[16];
  std::memset(acSaida, '#', sizeof acSaida);
  auto comando = std::async(std::launch::async, [&] { return m_pp.PP_GetTimeStamp("00", acSaida); });
  ASSERT_TRUE(m_pinpad->AguardarRecebidos(1, 2000));
  m_pinpad->EnviarQuadro("GTS000010" "20240101");  // ten announced, eight sent
  EXPECT_EQ(comando.get(), 0);
  EXPECT_EQ(std::string(acSaida, sizeof acSaida), "20240101########");
}

}  // namespace
