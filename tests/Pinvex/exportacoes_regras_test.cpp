// The checks that every export makes before anything goes to the PIN pad: closed (15), busy (10), already
// open (14) and inputs whose blocks do not fit their three-digit length (11). The library's state is set
// directly here, with no port and no I/O thread: an export that gets past its checks then fails to send
// and returns 31, which tells "refused before sending" (11) from "went to send" (31).
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Pinpadthread.h"
#include "DLL/Pinvex/Pinvex.h"

namespace {

struct Chamada {
  const char* pcNome;
  std::function<int()> fChamar;
};

// Areas large enough for every offset that an export reads.
char g_acEntrada[4096];
char g_acSaida[4096];
char g_acTags[4096];

void Preencher(char* pcArea, const std::string& sInicio) {
  std::memset(pcArea, '0', 4096);
  std::memcpy(pcArea, sInicio.data(), sInicio.size());
}

class EstadoDasExportacoes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pinvex::PinpadThreadRodando());
    Preencher(g_acEntrada, "");
    Preencher(g_acTags, "");
  }
  void TearDown() override {
    pinvex::Biblioteca().bAberta = false;
    pinvex::Biblioteca().bComandoEmAndamento = false;
    pinvex::Biblioteca().iComandoAtual = 0;
    pinvex::Biblioteca().iContextoLeitura = 0;
  }
  static void Abrir(bool bComandoEmAndamento) {
    pinvex::Biblioteca().bAberta = true;
    pinvex::Biblioteca().bComandoEmAndamento = bComandoEmAndamento;
  }
};

// The exports that run a whole command in one call, with areas that would be accepted.
const std::vector<Chamada>& Bloqueantes() {
  static const std::vector<Chamada> vChamadas = {
      {"PP_Display", [] { return PP_Display(g_acEntrada); }},
      {"PP_EncryptBuffer", [] { return PP_EncryptBuffer(g_acEntrada, g_acSaida); }},
      {"PP_GetDUKPT", [] { return PP_GetDUKPT(g_acEntrada, g_acSaida); }},
      {"PP_FinishChip", [] { return PP_FinishChip(g_acEntrada, g_acTags, g_acSaida); }},
      {"PP_ChangeParameter", [] { return PP_ChangeParameter(g_acEntrada); }},
      {"PP_DefineWKPAN", [] { return PP_DefineWKPAN(g_acEntrada, g_acSaida); }},
      {"PP_ChipDirect", [] { return PP_ChipDirect(g_acEntrada, g_acSaida); }},
      {"PP_GetInfo", [] { return PP_GetInfo(g_acEntrada, g_acSaida); }},
      {"PP_DisplayEx", [] { return PP_DisplayEx(g_acEntrada); }},
      {"PP_TableLoadInit", [] { return PP_TableLoadInit(g_acEntrada); }},
      {"PP_TableLoadRec", [] { return PP_TableLoadRec(g_acEntrada); }},
      {"PP_TableLoadEnd", [] { return PP_TableLoadEnd(); }},
      {"PP_GetTimeStamp", [] { return PP_GetTimeStamp(g_acEntrada, g_acSaida); }},
  };
  return vChamadas;
}

// Every export but PP_Open, with areas that would be accepted.
const std::vector<Chamada>& TodasMenosOpen() {
  static const std::vector<Chamada> vChamadas = [] {
    std::vector<Chamada> v = {
        {"PP_Close", [] { return PP_Close(g_acEntrada); }},
        {"PP_Abort", [] { return PP_Abort(); }},
    };
    v.insert(v.end(), Bloqueantes().begin(), Bloqueantes().end());
    v.insert(v.end(), {
        {"PP_StartGetKey", [] { return PP_StartGetKey(); }},
        {"PP_GetKey", [] { return PP_GetKey(); }},
        {"PP_StartGetPIN", [] { return PP_StartGetPIN(g_acEntrada); }},
        {"PP_GetPIN", [] { return PP_GetPIN(g_acSaida, g_acTags); }},
        {"PP_StartRemoveCard", [] { return PP_StartRemoveCard(g_acEntrada); }},
        {"PP_RemoveCard", [] { return PP_RemoveCard(); }},
        {"PP_StartGetCard", [] { return PP_StartGetCard(0, g_acEntrada); }},
        {"PP_GetCard", [] { return PP_GetCard(g_acSaida, 0, g_acTags); }},
        {"PP_ResumeGetCard", [] { return PP_ResumeGetCard(); }},
        {"PP_StartGoOnChip", [] { return PP_StartGoOnChip(g_acEntrada, g_acTags, g_acTags); }},
        {"PP_GoOnChip", [] { return PP_GoOnChip(g_acSaida, g_acTags); }},
        {"PP_StartCheckEvent", [] { return PP_StartCheckEvent(g_acEntrada); }},
        {"PP_CheckEvent", [] { return PP_CheckEvent(g_acSaida); }},
        {"PP_StartGenericCmd", [] { return PP_StartGenericCmd(g_acEntrada); }},
        {"PP_GenericCmd", [] { return PP_GenericCmd(g_acSaida, g_acTags); }},
    });
    return v;
  }();
  return vChamadas;
}

TEST_F(EstadoDasExportacoes, FechadaTudoMenosOpenDevolve15) {
  for (const auto& chamada : TodasMenosOpen()) EXPECT_EQ(chamada.fChamar(), 15) << chamada.pcNome;
}

TEST_F(EstadoDasExportacoes, ComandoEmAndamentoBarraOsBloqueantesCom10EOpenCom14) {
  Abrir(true);
  for (const auto& chamada : Bloqueantes()) EXPECT_EQ(chamada.fChamar(), 10) << chamada.pcNome;
  EXPECT_EQ(PP_Open("01"), 14);
  EXPECT_TRUE(pinvex::Biblioteca().bComandoEmAndamento) << "a refused call changes nothing";
}

TEST_F(EstadoDasExportacoes, AbortECloseLimpamOComandoEmAndamento) {
  Abrir(true);
  EXPECT_EQ(PP_Abort(), 31) << "no PIN pad here to confirm the cancel";
  EXPECT_FALSE(pinvex::Biblioteca().bComandoEmAndamento);
  Abrir(true);
  EXPECT_EQ(PP_Close(g_acEntrada), 31);
  EXPECT_FALSE(pinvex::Biblioteca().bAberta);
  EXPECT_FALSE(pinvex::Biblioteca().bComandoEmAndamento);
}

struct CasoTamanho {
  const char* pcNome;
  std::string sEntrada;
  std::string sTags;
  std::function<int()> fChamar;
  int iEsperado;  // 11 refused before sending; 31 went to send
};

void PrintTo(const CasoTamanho& c, std::ostream* os) { *os << c.pcNome; }


class TamanhoDosBlocos : public EstadoDasExportacoes, public ::testing::WithParamInterface<CasoTamanho> {};

TEST_P(TamanhoDosBlocos, SoOQueCabeEmTresDigitosVaiParaOPinpad) {
  Preencher(g_acEntrada, GetParam().sEntrada);
  Preencher(g_acTags, GetParam().sTags);
  Abrir(false);
  EXPECT_EQ(GetParam().fChamar(), GetParam().iEsperado);
}

int ChangeParameter() { return PP_ChangeParameter(g_acEntrada); }
int DisplayEx() { return PP_DisplayEx(g_acEntrada); }
int TableLoadRec() { return PP_TableLoadRec(g_acEntrada); }
int FinishChip() { return PP_FinishChip(g_acEntrada, g_acTags, g_acSaida); }
int ChipDirect() { return PP_ChipDirect(g_acEntrada, g_acSaida); }

// A FinishChip input: a at offset 4 and b at offset 7 + 2a.
std::string EntradaFinishChip(int iA, int iB) {
  char acA[8], acB[8];
  std::snprintf(acA, sizeof acA, "%03d", iA);
  std::snprintf(acB, sizeof acB, "%03d", iB);
  return "0000" + std::string(acA) + std::string(2 * static_cast<std::size_t>(iA), 'E') + acB;
}

// A TableLoadRec input: the count and records whose lengths are given.
std::string EntradaTableLoadRec(const std::vector<int>& viTamanhos) {
  char acTexto[8];
  std::snprintf(acTexto, sizeof acTexto, "%02d", static_cast<int>(viTamanhos.size()));
  std::string s = acTexto;
  for (int iTamanho : viTamanhos) {
    std::snprintf(acTexto, sizeof acTexto, "%03d", iTamanho);
    s += acTexto + std::string(static_cast<std::size_t>(std::max(0, iTamanho - 3)), 'R');
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TamanhoDosBlocos,
    ::testing::Values(
        CasoTamanho{"ChangeParameter99", "99", "", ChangeParameter, 31},
        CasoTamanho{"ChangeParameterNegativo", "-9", "", ChangeParameter, 11},
        CasoTamanho{"DisplayEx996", "996", "", DisplayEx, 31},
        CasoTamanho{"DisplayEx997", "997", "", DisplayEx, 11},
        CasoTamanho{"TableLoadRecSoma997", EntradaTableLoadRec({500, 497}), "", TableLoadRec, 31},
        CasoTamanho{"TableLoadRecSoma998", EntradaTableLoadRec({500, 498}), "", TableLoadRec, 11},
        CasoTamanho{"TableLoadRecPassaDe999", EntradaTableLoadRec({400, 400, 300}), "", TableLoadRec, 11},
        CasoTamanho{"TableLoadRecRegistroNegativo", "01-05", "", TableLoadRec, 11},
        CasoTamanho{"FinishChipCabe", EntradaFinishChip(10, 5), "010", FinishChip, 31},
        CasoTamanho{"FinishChipBloco1Com999", EntradaFinishChip(494, 1), "000", FinishChip, 31},
        CasoTamanho{"FinishChipBloco1Com1000", EntradaFinishChip(495, 0), "000", FinishChip, 11},
        CasoTamanho{"FinishChipTagsCom1001", EntradaFinishChip(1, 0), "499", FinishChip, 11},
        CasoTamanho{"FinishChipANegativo", "0000-01", "000", FinishChip, 11},
        CasoTamanho{"ChipDirectForma2Com999", "02497", "", ChipDirect, 31},
        CasoTamanho{"ChipDirectForma2Com1001", "02498", "", ChipDirect, 11},
        CasoTamanho{"ChipDirectForma3", "03", "", ChipDirect, 31},
        CasoTamanho{"ChipDirectOutraForma", "07", "", ChipDirect, 31}),
    [](const auto& info) { return info.param.pcNome; });

}  // namespace

namespace {

// The start/poll exports, with whether each is a poll and, for the polls, the command it answers to
// (-1: any command, the generic poll).
struct ChamadaInicioConsulta {
  const char* pcNome;
  std::function<int()> fChamar;
  bool bConsulta;
  std::int32_t iComando;
};

const std::vector<ChamadaInicioConsulta>& InicioConsulta() {
  static const std::vector<ChamadaInicioConsulta> vChamadas = {
      {"PP_StartGetKey", [] { return PP_StartGetKey(); }, false, 0},
      {"PP_GetKey", [] { return PP_GetKey(); }, true, 1},
      {"PP_StartGetPIN", [] { return PP_StartGetPIN(g_acEntrada); }, false, 0},
      {"PP_GetPIN", [] { return PP_GetPIN(g_acSaida, g_acTags); }, true, 2},
      {"PP_StartGetCard", [] { return PP_StartGetCard(7, g_acEntrada); }, false, 0},
      {"PP_GetCard", [] { return PP_GetCard(g_acSaida, 0, g_acTags); }, true, 3},
      {"PP_ResumeGetCard", [] { return PP_ResumeGetCard(); }, false, 0},
      {"PP_StartRemoveCard", [] { return PP_StartRemoveCard(g_acEntrada); }, false, 0},
      {"PP_RemoveCard", [] { return PP_RemoveCard(); }, true, 4},
      {"PP_StartGoOnChip", [] { return PP_StartGoOnChip(g_acEntrada, g_acTags, g_acTags); }, false, 0},
      {"PP_GoOnChip", [] { return PP_GoOnChip(g_acSaida, g_acTags); }, true, 5},
      {"PP_StartCheckEvent", [] { return PP_StartCheckEvent(g_acEntrada); }, false, 0},
      {"PP_CheckEvent", [] { return PP_CheckEvent(g_acSaida); }, true, 6},
      {"PP_StartGenericCmd", [] { return PP_StartGenericCmd(g_acEntrada); }, false, 0},
      {"PP_GenericCmd", [] { return PP_GenericCmd(g_acSaida, g_acTags); }, true, -1},
  };
  return vChamadas;
}

TEST_F(EstadoDasExportacoes, SemComandoEmAndamentoConsultaDa10EInicioVaiMandar) {
  Abrir(false);
  EXPECT_EQ(PP_ResumeGetCard(), 10) << "no card reading to resume";
  for (const auto& chamada : InicioConsulta()) {
    // Without a PIN pad a start that got past its checks fails to send (31); so does the resume, as the
    // failed PP_StartGetCard before it left its context.
    const int iEsperado = chamada.bConsulta ? 10 : 31;
    EXPECT_EQ(chamada.fChamar(), iEsperado) << chamada.pcNome;
    EXPECT_FALSE(pinvex::Biblioteca().bComandoEmAndamento) << chamada.pcNome;
  }
}

// Each command in progress: only its own poll (and the generic one) looks for an answer, which with no
// answer queued is 1; every other start/poll export is refused with 10 and changes nothing.
TEST_F(EstadoDasExportacoes, ComandoEmAndamentoSoAceitaASuaConsulta) {
  for (std::int32_t iComando = 1; iComando <= 6; ++iComando) {
    for (const auto& chamada : InicioConsulta()) {
      Abrir(true);
      pinvex::Biblioteca().iComandoAtual = iComando;
      const bool bSua = chamada.bConsulta && (chamada.iComando == iComando || chamada.iComando == -1);
      EXPECT_EQ(chamada.fChamar(), bSua ? 1 : 10) << chamada.pcNome << " during command " << iComando;
      EXPECT_TRUE(pinvex::Biblioteca().bComandoEmAndamento) << chamada.pcNome;
      EXPECT_EQ(pinvex::Biblioteca().iComandoAtual, iComando) << chamada.pcNome;
    }
  }
}

// The card reading's context is kept before the start sends, even when the send then fails.
TEST_F(EstadoDasExportacoes, StartGetCardGuardaOContextoMesmoSemEnviar) {
  Abrir(false);
  Preencher(g_acEntrada, "01" + std::string(36, 'x') + "01" + "ABCD");
  EXPECT_EQ(PP_StartGetCard(1234, g_acEntrada), 31);
  EXPECT_EQ(pinvex::Biblioteca().iContextoLeitura, 1234);
  EXPECT_EQ(std::string(pinvex::Biblioteca().acEntradaLeitura.data(), 45),
            "01" + std::string(36, 'x') + "01" + "ABCD" + std::string(1, '\0'))
      << "exactly the 44 characters of the block";
}

}  // namespace
