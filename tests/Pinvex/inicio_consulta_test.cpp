// The start/poll exports as a host drives them, against the virtual PIN pad: the record each start sends,
// the answer each poll collects, the notifications, and what ends a command.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pinpad_de_teste.h"
#include "pinvex_carregada.h"
#include "tests/comum/diretorio_windows_de_teste.h"
#include "plataforma/relogio.h"

namespace {

using pinvexcarregada::FuncoesPinvex;
using testepinvex::ConsultarAteMudar;
using testepinvex::PinpadDeTeste;

constexpr int PORTA = 8;
constexpr std::uint8_t CAN = 0x18;
const std::string REQUISICAO = "08";
const std::string MENSAGEM = "RETIRE O CARTAO                 ";

// A card reading for network 01 whose tables are stamped 2612141530, with one table entry: 44 characters.
const std::string ENTRADA_GCR = std::string("01") + "99" + "000000001234" + "261214" + "153010" + "2612141530" +
                                "01" + "0101";

// Calls the poll until it gives something else than 1 (a host polls at its own rate) and returns that.
// The bound only keeps a broken library from hanging the test.

class InicioConsulta : public ::testing::Test {
 protected:
  void SetUp() override {
    // No table source for any network: a card reading that meets out-of-date tables is handed back.
    ASSERT_NO_FATAL_FAILURE(m_pinvex.Carregar());
    ASSERT_EQ(pp().PP_Open(REQUISICAO.c_str()), 0);
    m_pinpad->LimparRegistro();
  }
  const FuncoesPinvex& pp() const { return m_pinvex.pp; }

  PinpadDeTeste m_pinpad{PORTA};
  teste_windows::DiretorioWindowsDeTeste m_windows{"pinvex-windir"};
  testepinvex::PinvexCarregada m_pinvex;
};

// One start/poll pair: the start's input areas, the record it must send, the PIN pad's answer and whether
// the poll copies it out.
struct CasoPar {
  const char* pcNome;
  std::function<int(const FuncoesPinvex&)> fIniciar;
  std::function<int(const FuncoesPinvex&, char*, char*)> fConsultar;
  std::string sRegistro;
  std::string sDados;
  bool bCopia;
};

void PrintTo(const CasoPar& c, std::ostream* os) { *os << c.pcNome; }

class ParesInicioConsulta : public InicioConsulta, public ::testing::WithParamInterface<CasoPar> {};

TEST_P(ParesInicioConsulta, MandaORegistroColheARespostaETermina) {
  const auto& caso = GetParam();
  m_pinpad->DefinirResposta(caso.sRegistro.substr(0, 3), {0, caso.sDados, 0});
  ASSERT_EQ(caso.fIniciar(pp()), 0);
  EXPECT_EQ(m_pinpad.Quadros(), std::vector<std::string>{caso.sRegistro});

  std::string sSaida(1024, '#');
  std::string sNotificacao(40, '#');
  EXPECT_EQ(ConsultarAteMudar([&] { return caso.fConsultar(pp(), sSaida.data(), sNotificacao.data()); }), 0);
  const std::string sCopiado = caso.bCopia ? caso.sDados : "";
  EXPECT_EQ(sSaida.substr(0, sCopiado.size() + 1), sCopiado + "#") << "exactly the data, nothing after it";
  EXPECT_EQ(caso.fConsultar(pp(), sSaida.data(), sNotificacao.data()), 10) << "the command ended";
  EXPECT_EQ(pp().PP_Display(MENSAGEM.c_str()), 0);
}

// Inputs padded with dots, so that a block that takes too much shows in the record.
std::string Area(const std::string& sInicio) { return sInicio + std::string(600, '.'); }

const std::string ENTRADA_GPN = std::string(56, 'p') + "1" + std::string(36, 'm');  // 57 + 36
const std::string ENTRADA_GOC = std::string(83, 'g') + "002" + "XY";                 // 86 + 2

INSTANTIATE_TEST_SUITE_P(
    Casos, ParesInicioConsulta,
    ::testing::Values(
        CasoPar{"GetKey", [](auto& pp) { return pp.PP_StartGetKey(); },
                [](auto& pp, char*, char*) { return pp.PP_GetKey(); }, "GKY", "", false},
        CasoPar{"GetPIN", [](auto& pp) { return pp.PP_StartGetPIN(Area(ENTRADA_GPN).c_str()); },
                [](auto& pp, char* s, char* n) { return pp.PP_GetPIN(s, n); }, "GPN093" + ENTRADA_GPN,
                "A1B2C3D4E5F60718FFFF9876543210E00001", true},
        CasoPar{"RemoveCard", [](auto& pp) { return pp.PP_StartRemoveCard(Area(MENSAGEM).c_str()); },
                [](auto& pp, char*, char*) { return pp.PP_RemoveCard(); }, "RMC032" + MENSAGEM, "", false},
        CasoPar{"GetCard", [](auto& pp) { return pp.PP_StartGetCard(0, Area(ENTRADA_GCR).c_str()); },
                [](auto& pp, char* s, char* n) { return pp.PP_GetCard(s, 0, n); }, "GCR044" + ENTRADA_GCR,
                "00" + std::string(300, 'c'), true},
        CasoPar{"GoOnChip",
                [](auto& pp) {
                  return pp.PP_StartGoOnChip(Area(ENTRADA_GOC).c_str(), Area("0029F27").c_str(), Area("000").c_str());
                },
                [](auto& pp, char* s, char* n) { return pp.PP_GoOnChip(s, n); },
                "GOC088" + ENTRADA_GOC + "0070029F27" + "003000", "200000" + std::string(40, 'e'), true},
        CasoPar{"CheckEvent", [](auto& pp) { return pp.PP_StartCheckEvent(Area("110").c_str()); },
                [](auto& pp, char* s, char*) { return pp.PP_CheckEvent(s); }, "CKE003110", "021", true},
        CasoPar{"GenericCmd", [](auto& pp) { return pp.PP_StartGenericCmd(Area("01004ABCD").c_str()); },
                [](auto& pp, char* s, char* n) { return pp.PP_GenericCmd(s, n); }, "GEN00901004ABCD", "004ABCD",
                true}),
    [](const auto& info) { return info.param.pcNome; });

// An answer longer than the poll's documented area (here the longest a response can carry) fills the area
// and nothing after it: the PIN block and its key serial number, the event record.
struct CasoSaidaLimitada {
  const char* pcNome;
  std::function<int(const FuncoesPinvex&)> fIniciar;
  std::function<int(const FuncoesPinvex&, char*, char*)> fConsultar;
  const char* pcMnemonico;
  std::size_t iTamanhoArea;
};

void PrintTo(const CasoSaidaLimitada& c, std::ostream* os) { *os << c.pcNome; }

class ConsultaLimitada : public InicioConsulta, public ::testing::WithParamInterface<CasoSaidaLimitada> {};

TEST_P(ConsultaLimitada, RespostaMaisLongaNaoPassaDaArea) {
  const auto& caso = GetParam();
  std::string sResposta(999, ' ');
  for (std::size_t i = 0; i < sResposta.size(); ++i) sResposta[i] = static_cast<char>('A' + i % 26);
  m_pinpad->DefinirResposta(caso.pcMnemonico, {0, sResposta, 0});
  ASSERT_EQ(caso.fIniciar(pp()), 0);
  constexpr std::size_t GUARDA = 64;
  std::string sSaida(caso.iTamanhoArea + GUARDA, '#');
  std::string sNotificacao(40, '#');
  EXPECT_EQ(ConsultarAteMudar([&] { return caso.fConsultar(pp(), sSaida.data(), sNotificacao.data()); }), 0);
  EXPECT_EQ(sSaida.substr(0, caso.iTamanhoArea), sResposta.substr(0, caso.iTamanhoArea));
  EXPECT_EQ(sSaida.substr(caso.iTamanhoArea), std::string(GUARDA, '#')) << "written past the area";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConsultaLimitada,
    ::testing::Values(
        CasoSaidaLimitada{"GetPIN", [](auto& pp) { return pp.PP_StartGetPIN(Area(ENTRADA_GPN).c_str()); },
                          [](auto& pp, char* s, char* n) { return pp.PP_GetPIN(s, n); }, "GPN", 36},
        CasoSaidaLimitada{"CheckEvent", [](auto& pp) { return pp.PP_StartCheckEvent(Area("110").c_str()); },
                          [](auto& pp, char* s, char*) { return pp.PP_CheckEvent(s); }, "CKE", 225}),
    [](const auto& info) { return info.param.pcNome; });

TEST_F(InicioConsulta, StatusFinalDiferenteDeZeroTerminaSemCopiar) {
  m_pinpad->DefinirResposta("GPN", {13, "", 0});
  ASSERT_EQ(pp().PP_StartGetPIN(Area(ENTRADA_GPN).c_str()), 0);
  std::string sSaida(64, '#');
  char acNotificacao[32];
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetPIN(sSaida.data(), acNotificacao); }), 13);
  EXPECT_EQ(sSaida, std::string(64, '#'));
  EXPECT_EQ(pp().PP_GetPIN(sSaida.data(), acNotificacao), 10);
}

TEST_F(InicioConsulta, InicioNaoReconhecidoDa31EFicaLivre) {
  m_pinpad->NakNosProximos(3);
  EXPECT_EQ(pp().PP_StartGetKey(), 31);
  EXPECT_EQ(pp().PP_GetKey(), 10);
  EXPECT_EQ(pp().PP_Display(MENSAGEM.c_str()), 0);
}

// While a card reading runs, only its poll, PP_Abort and PP_Close act; every other call is refused and
// sends nothing.
TEST_F(InicioConsulta, DuranteALeituraOsOutrosSaoRecusados) {
  m_pinpad->SemRespostaNosProximos(1);
  ASSERT_EQ(pp().PP_StartGetCard(5, Area(ENTRADA_GCR).c_str()), 0);
  const std::size_t iRecebidos = m_pinpad->Recebidos().size();
  char acSaida[512];
  char acNotificacao[32];
  const std::vector<std::pair<const char*, std::function<int()>>> vRecusadas = {
      {"PP_Display", [&] { return pp().PP_Display(MENSAGEM.c_str()); }},
      {"PP_GetInfo", [&] { return pp().PP_GetInfo("00", acSaida); }},
      {"PP_StartGetKey", [&] { return pp().PP_StartGetKey(); }},
      {"PP_StartGetCard", [&] { return pp().PP_StartGetCard(5, Area(ENTRADA_GCR).c_str()); }},
      {"PP_ResumeGetCard", [&] { return pp().PP_ResumeGetCard(); }},
      {"PP_GetPIN", [&] { return pp().PP_GetPIN(acSaida, acNotificacao); }},
      {"PP_GetKey", [&] { return pp().PP_GetKey(); }},
      {"PP_GoOnChip", [&] { return pp().PP_GoOnChip(acSaida, acNotificacao); }},
  };
  for (const auto& [pcNome, fChamar] : vRecusadas) EXPECT_EQ(fChamar(), 10) << pcNome;
  EXPECT_EQ(pp().PP_Open(REQUISICAO.c_str()), 14);
  EXPECT_EQ(m_pinpad->Recebidos().size(), iRecebidos) << "nothing sent by a refused call";
  EXPECT_EQ(pp().PP_GetCard(acSaida, 0, acNotificacao), 1) << "the reading is still in progress";
}

// The generic poll takes the answer of any command in progress, but only a "GEN" answer: the card
// reading's answer is dropped while it waits.
TEST_F(InicioConsulta, GenericCmdDuranteALeituraSoAceitaRespostaGen) {
  m_pinpad->DefinirResposta("GCR", {0, "00CARTAO", 0});
  ASSERT_EQ(pp().PP_StartGetCard(0, Area(ENTRADA_GCR).c_str()), 0);
  char acSaida[512] = {};
  char acNotificacao[32];
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(pp().PP_GenericCmd(acSaida, acNotificacao), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  m_pinpad->EnviarQuadro("GEN000003XYZ");
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GenericCmd(acSaida, acNotificacao); }), 0);
  EXPECT_EQ(std::string(acSaida, 4), std::string("XYZ\0", 4));
  EXPECT_EQ(pp().PP_GetCard(acSaida, 0, acNotificacao), 10) << "the generic poll ended the command";
}

// Notifications fill exactly the 32 characters of the area: shorter texts padded with blanks, longer
// ones cut; the poll gives 2 and the command goes on to its answer.
struct CasoNotificacao {
  const char* pcNome;
  std::string sTexto;
  std::string sArea;
};

void PrintTo(const CasoNotificacao& c, std::ostream* os) { *os << c.pcNome; }

class Notificacoes : public InicioConsulta, public ::testing::WithParamInterface<CasoNotificacao> {};

using testepinvex::Tamanho3;

TEST_P(Notificacoes, EnchemAs32PosicoesEALeituraContinua) {
  const auto& caso = GetParam();
  m_pinpad->SemRespostaNosProximos(1);
  ASSERT_EQ(pp().PP_StartGetCard(0, Area(ENTRADA_GCR).c_str()), 0);
  m_pinpad->EnviarQuadro("NTM000" + Tamanho3(caso.sTexto.size()) + caso.sTexto);
  m_pinpad->EnviarQuadro("GCR000006CARTAO");

  std::string sSaida(64, '#');
  std::string sNotificacao(40, '#');
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(sSaida.data(), 0, sNotificacao.data()); }), 2);
  EXPECT_EQ(sNotificacao, caso.sArea + "########") << "32 characters written, no terminator";
  EXPECT_EQ(sSaida, std::string(64, '#'));
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(sSaida.data(), 0, sNotificacao.data()); }), 0);
  EXPECT_EQ(sSaida.substr(0, 7), "CARTAO#");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Notificacoes,
    ::testing::Values(CasoNotificacao{"Curta", "AGUARDE", "AGUARDE" + std::string(25, ' ')},
                      CasoNotificacao{"Exata", "INSIRA OU PASSE O CARTAO        ", "INSIRA OU PASSE O CARTAO        "},
                      CasoNotificacao{"Longa", "APROXIME, INSIRA OU PASSE O CARTAO AGORA",
                                      "APROXIME, INSIRA OU PASSE O CART"},
                      CasoNotificacao{"Vazia", "", std::string(32, ' ')}),
    [](const auto& info) { return info.param.pcNome; });

// The key poll has no notification area: a notification is dropped (1) and the key comes after it.
TEST_F(InicioConsulta, GetKeyDescartaANotificacao) {
  m_pinpad->SemRespostaNosProximos(1);
  ASSERT_EQ(pp().PP_StartGetKey(), 0);
  m_pinpad->EnviarQuadro("NTM000007AGUARDE");
  m_pinpad->EnviarQuadro("GKY000000");
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetKey(); }), 0) << "never 2";
}

// A card that the PIN pad read before the abort reached it arrives late: it belongs to the aborted sale,
// and the next sale's reading gets its own card. (A blocking command's late answer is dropped the same
// way, by the next command's send.)
TEST_F(InicioConsulta, CartaoDaLeituraAbortadaNaoPassaParaAProxima) {
  m_pinpad->SemRespostaNosProximos(1);
  ASSERT_EQ(pp().PP_StartGetCard(0, Area(ENTRADA_GCR).c_str()), 0);
  EXPECT_EQ(pp().PP_Abort(), 0);
  m_pinpad->EnviarQuadro("GCR000010CARTAO-VEL");  // the aborted reading's answer, late
  m_pinpad->DefinirResposta("GCR", {0, "CARTAO-NOV", 100});
  plataforma::Dormir(300);  // queued before the next reading starts
  ASSERT_EQ(pp().PP_StartGetCard(0, Area(ENTRADA_GCR).c_str()), 0);
  std::string sSaida(16, '#');
  std::string sNotificacao(40, '#');
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(sSaida.data(), 0, sNotificacao.data()); }), 0);
  EXPECT_EQ(sSaida.substr(0, 10), "CARTAO-NOV");
}

TEST_F(InicioConsulta, AbortDuranteALeituraMandaCanELibera) {
  m_pinpad->SemRespostaNosProximos(1);
  ASSERT_EQ(pp().PP_StartGetCard(77, Area(ENTRADA_GCR).c_str()), 0);
  EXPECT_EQ(pp().PP_Abort(), 0);
  EXPECT_EQ(m_pinpad.Controles(CAN), 1);
  char acSaida[512];
  char acNotificacao[32];
  EXPECT_EQ(pp().PP_GetCard(acSaida, 0, acNotificacao), 10);
  EXPECT_EQ(pp().PP_Display(MENSAGEM.c_str()), 0);
  // The card-reading context outlives the abort.
  EXPECT_EQ(pp().PP_ResumeGetCard(), 0);
  EXPECT_EQ(m_pinpad.Quadros().back(), "GCR");
}

TEST_F(InicioConsulta, AbortSemConfirmacaoDa31MasLiberaMesmoAssim) {
  m_pinpad->SemRespostaNosProximos(1);
  ASSERT_EQ(pp().PP_StartGetKey(), 0);
  m_pinpad->SemEotNosProximosCancelamentos(3);
  EXPECT_EQ(pp().PP_Abort(), 31);
  EXPECT_EQ(pp().PP_GetKey(), 10);
}

TEST_F(InicioConsulta, CloseDuranteALeituraMandaCloEFecha) {
  m_pinpad->SemRespostaNosProximos(1);
  ASSERT_EQ(pp().PP_StartGetCard(0, Area(ENTRADA_GCR).c_str()), 0);
  EXPECT_EQ(pp().PP_Close(MENSAGEM.c_str()), 0);
  EXPECT_EQ(m_pinpad.Quadros().back(), "CLO032" + MENSAGEM);
  char acSaida[512];
  char acNotificacao[32];
  EXPECT_EQ(pp().PP_GetCard(acSaida, 0, acNotificacao), 15);
  ASSERT_EQ(pp().PP_Open(REQUISICAO.c_str()), 0);
  EXPECT_EQ(pp().PP_GetCard(acSaida, 0, acNotificacao), 10) << "nothing in progress after reopening";
  EXPECT_EQ(pp().PP_Display(MENSAGEM.c_str()), 0);
}

// Out-of-date tables with no table source configured: the caller gets the PIN pad's 20 and may resume
// the reading itself, but only when the reading had a context value.
struct CasoRetomada {
  const char* pcNome;
  std::intptr_t iContexto;
  int iRetomada;
};

void PrintTo(const CasoRetomada& c, std::ostream* os) { *os << c.pcNome; }

class RetomadaSemFonte : public InicioConsulta, public ::testing::WithParamInterface<CasoRetomada> {};

TEST_P(RetomadaSemFonte, Da20EAceitaResumeSoComContexto) {
  m_pinpad->DefinirResposta("GCR", {20, "", 0});
  ASSERT_EQ(pp().PP_StartGetCard(GetParam().iContexto, Area(ENTRADA_GCR).c_str()), 0);
  char acSaida[512];
  char acNotificacao[32];
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(acSaida, 0, acNotificacao); }), 20);
  EXPECT_EQ(pp().PP_GetCard(acSaida, 0, acNotificacao), 10);
  for (const auto& sQuadro : m_pinpad.Quadros()) EXPECT_NE(sQuadro.substr(0, 3), "TLI") << "no tables loaded";

  m_pinpad->DefinirResposta("GCR", {0, "00CARTAO", 0});
  EXPECT_EQ(pp().PP_ResumeGetCard(), GetParam().iRetomada);
  if (GetParam().iRetomada != 0) return;
  EXPECT_EQ(m_pinpad.Quadros().back(), "GCR");
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(acSaida, 0, acNotificacao); }), 0);
  EXPECT_EQ(std::string(acSaida, 8), "00CARTAO");
  EXPECT_EQ(pp().PP_ResumeGetCard(), 10) << "a reading that ended otherwise than with 20 is not resumed";
}

INSTANTIATE_TEST_SUITE_P(Casos, RetomadaSemFonte,
                         ::testing::Values(CasoRetomada{"ComContexto", 1234, 0}, CasoRetomada{"SemContexto", 0, 10}),
                         [](const auto& info) { return info.param.pcNome; });

}  // namespace
