// A card reading whose tables are out of date, end to end: the library fetches the records from the
// table source named in Pinvex.ini, loads them into the virtual PIN pad the way its maker needs, resumes
// the reading by itself and the host sees only the card. The test gives the PIN pad's answers to the
// reading itself: 20 to the first, the card to the resumed one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pinpad_de_teste.h"
#include "pinvex_carregada.h"
#include "tests/comum/diretorio_windows_de_teste.h"
#include "plataforma/ambiente.h"
#include "plataforma/relogio.h"

namespace atualizacao_tabelas {
namespace {

using pinvexcarregada::FuncoesPinvex;
using testepinvex::PinpadDeTeste;

constexpr int PORTA = 9;
const std::string REQUISICAO = "09";
const std::string TIMESTAMP = "2612141530";
// A card reading that loads the tables first takes longer than one that does not.
constexpr int LIMITE_ATUALIZACAO_MS = 20000;
const std::string ENTRADA_GCR = std::string("01") + "99" + "000000001234" + "261214" + "153010" + TIMESTAMP + "00";
// The host's context is a pointer to its connection parameters; the table source must get it whole.
const char PARAMETROS_CONEXAO[] = "conexao";
const std::intptr_t CONTEXTO = reinterpret_cast<std::intptr_t>(PARAMETROS_CONEXAO);
constexpr int INTEIRO = -5;

using testepinvex::ConsultarAteMudar;
using testepinvex::Tamanho3;

// A table record: its length (the three digits included), type, network and fields.
std::string Registro(char cTipo, const std::string& sRede, const std::string& sCampos) {
  return Tamanho3(6 + sCampos.size()) + cTipo + sRede + sCampos;
}

struct RegistroDaFonte {
  int iTabela;
  std::string sRegistro;
};

// Records for networks 01 and 16, and one for network 20, which no per-network load takes.
const std::vector<RegistroDaFonte>& RegistrosDaFonte() {
  static const std::vector<RegistroDaFonte> v = {
      {1, Registro('1', "01", "APLICACAO-A")}, {1, Registro('1', "16", "APLICACAO-B")},
      {2, Registro('2', "01", "CHAVE")},       {3, Registro('3', "01", "FAIXA-1")},
      {3, Registro('3', "20", "FAIXA-20")},
  };
  return v;
}

std::string Tli(const std::string& sRede) { return "TLI012" + sRede + TIMESTAMP; }
std::string Tlr(const std::string& sRegistro) { return "TLR" + Tamanho3(2 + sRegistro.size()) + "01" + sRegistro; }
std::string DoisDigitos(int i) { return std::string(1, static_cast<char>('0' + i / 10)) + static_cast<char>('0' + i % 10); }

// What must reach the PIN pad between the reading's start and its resume.
std::vector<std::string> CargaEsperada(int iFabricante) {
  std::vector<std::string> vs;
  if (iFabricante == 3) {
    vs.push_back(Tli("00"));
    for (const auto& r : RegistrosDaFonte()) vs.push_back(Tlr(r.sRegistro));
    vs.push_back("TLE000");
    return vs;
  }
  for (int iRede = 0; iRede <= 16; ++iRede) {
    const std::string sRede = DoisDigitos(iRede);
    vs.push_back(Tli(sRede));
    bool bAlgum = false;
    for (const auto& r : RegistrosDaFonte())
      if (r.sRegistro.substr(4, 2) == sRede) {
        vs.push_back(Tlr(r.sRegistro));
        bAlgum = true;
      }
    if (iFabricante == 2 && !bAlgum) vs.push_back(Tlr("1211" + sRede + std::string(115, '0')));
    vs.push_back("TLE000");
  }
  return vs;
}


const std::string CARTAO = "00" + std::string(340, 'c');

std::vector<std::string> Linhas(const std::filesystem::path& caminho) {
  std::ifstream arquivo(caminho);
  std::vector<std::string> vs;
  for (std::string s; std::getline(arquivo, s);) vs.push_back(s);
  return vs;
}

class AtualizacaoDeTabelas : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pasta = std::filesystem::temp_directory_path() / ("pinvex-tabelas-" + std::to_string(plataforma::IdProcesso()));
    std::filesystem::create_directories(m_pasta);
    EscreverTabelas(RegistrosDaFonte());
    std::ofstream(m_windows.Arquivo("Pinvex.ini")) << "[TEF01]\r\nLibs=" << FONTE_TABELAS_LIB << "\r\n";
    plataforma::DefinirVariavelAmbiente("FONTE_TABELAS", (m_pasta / "tabelas.txt").string());
    plataforma::DefinirVariavelAmbiente("FONTE_TABELAS_REGISTRO", (m_pasta / "chamadas.txt").string());
    ASSERT_NO_FATAL_FAILURE(m_pinvex.Carregar());
    ASSERT_EQ(pp().PP_Open(REQUISICAO.c_str()), 0);
  }
  void TearDown() override {
    for (const char* pcVariavel : {"FONTE_TABELAS", "FONTE_TABELAS_REGISTRO"}) plataforma::ApagarVariavelAmbiente(pcVariavel);
    std::error_code erro;
    std::filesystem::remove_all(m_pasta, erro);
  }

  void EscreverTabelas(const std::vector<RegistroDaFonte>& vRegistros) {
    std::ofstream arquivo(m_pasta / "tabelas.txt");
    for (const auto& r : vRegistros) arquivo << r.iTabela << ' ' << r.sRegistro << '\n';
  }

  // The maker's text in the first 20 characters of a long general information answer.
  void InformarFabricante(const std::string& sFabricante) {
    std::string sInformacao = sFabricante;
    sInformacao.resize(20, ' ');
    sInformacao += std::string(80, 'i');
    m_pinpad->DefinirResposta("GIN", {0, sInformacao, 0});
    char acSaida[128];
    ASSERT_EQ(pp().PP_GetInfo("00", acSaida), 0);
  }

  // The reading meets out-of-date tables (the test answers the first "GCR" with 20 itself); a resumed
  // reading gets the card.
  int IniciarEConsultar(std::string& sSaida) {
    m_pinpad->LimparRegistro();
    m_pinpad->DefinirResposta("GCR", {0, CARTAO, 0});
    m_pinpad->SemRespostaNosProximos(1);
    if (pp().PP_StartGetCard(CONTEXTO, ENTRADA_GCR.c_str()) != 0) return -1;
    m_pinpad->EnviarQuadro("GCR020");
    char acNotificacao[32];
    return ConsultarAteMudar([&] { return pp().PP_GetCard(sSaida.data(), INTEIRO, acNotificacao); }, LIMITE_ATUALIZACAO_MS);
  }

  const FuncoesPinvex& pp() const { return m_pinvex.pp; }

  PinpadDeTeste m_pinpad{PORTA};
  std::filesystem::path m_pasta;
  teste_windows::DiretorioWindowsDeTeste m_windows{"pinvex-tabelas-windir"};
  testepinvex::PinvexCarregada m_pinvex;
};

struct CasoFabricante {
  const char* pcNome;
  const char* pcFabricante;  // null: no PP_GetInfo since PP_Open
  int iCodigo;
};

void PrintTo(const CasoFabricante& c, std::ostream* os) { *os << c.pcNome; }

class CargaPorFabricante : public AtualizacaoDeTabelas, public ::testing::WithParamInterface<CasoFabricante> {};

TEST_P(CargaPorFabricante, CarregaERetomaALeituraSemOChamadorVer20) {
  if (GetParam().pcFabricante != nullptr) {
    ASSERT_NO_FATAL_FAILURE(InformarFabricante(GetParam().pcFabricante));
  }
  std::string sSaida(1024, '#');
  EXPECT_EQ(IniciarEConsultar(sSaida), 0) << "the host sees the card, never the out-of-date tables";
  EXPECT_EQ(sSaida.substr(0, CARTAO.size() + 1), CARTAO + "#");

  std::vector<std::string> vsEsperados = {"GCR040" + ENTRADA_GCR};
  for (auto& s : CargaEsperada(GetParam().iCodigo)) vsEsperados.push_back(s);
  vsEsperados.push_back("GCR");
  EXPECT_EQ(m_pinpad.Quadros(), vsEsperados);
  const auto tabelas = m_pinpad->Tabelas();
  const int iRedeCarga = GetParam().iCodigo == 3 ? 0 : 1;
  ASSERT_EQ(tabelas.count(iRedeCarga), 1u);
  EXPECT_EQ(tabelas.at(iRedeCarga).sTimestamp, TIMESTAMP);

  // Every request of the update carried the reading's timestamp, the context value and the integer.
  const auto vsChamadas = Linhas(m_pasta / "chamadas.txt");
  ASSERT_EQ(vsChamadas.size(), RegistrosDaFonte().size() + 3);
  for (const auto& sLinha : vsChamadas) {
    EXPECT_EQ(sLinha.substr(0, 12), "00" + TIMESTAMP) << sLinha;
    EXPECT_NE(sLinha.find(' ' + std::to_string(static_cast<std::uintptr_t>(CONTEXTO)) + " -5 "), std::string::npos)
        << sLinha;
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, CargaPorFabricante,
                         ::testing::Values(CasoFabricante{"Verifone", "VERIFONE", 3},
                                           CasoFabricante{"Ingenico", "INGENICO", 2},
                                           CasoFabricante{"Gertec", "GERTEC", 1},
                                           CasoFabricante{"Outro", "VIRTUAL PINPAD", 0},
                                           CasoFabricante{"SemGetInfo", nullptr, 0}),
                         [](const auto& info) { return info.param.pcNome; });

// The PIN pad's own check: it holds no tables, so the reading stops on 20 until a load with the
// reading's timestamp has ended, and the resumed reading gives the card presented.
TEST_F(AtualizacaoDeTabelas, PinpadConfereOTimestampDepoisDaCarga) {
  ASSERT_NO_FATAL_FAILURE(InformarFabricante("GERTEC"));
  m_pinpad->LimparRegistro();
  ASSERT_EQ(pp().PP_StartGetCard(CONTEXTO, ENTRADA_GCR.c_str()), 0);
  std::string sSaida(1024, '#');
  char acNotificacao[32];
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(sSaida.data(), INTEIRO, acNotificacao); }, LIMITE_ATUALIZACAO_MS), 0);
  EXPECT_EQ(sSaida.substr(0, 2), "00") << "a magnetic card";
  EXPECT_EQ(m_pinpad->TimestampTabelas(), TIMESTAMP);
  EXPECT_EQ(m_pinpad.Quadros().back(), "GCR");
  EXPECT_EQ(m_pinpad->Tabelas().at(1).vsRegistros,
            (std::vector<std::string>{RegistrosDaFonte()[0].sRegistro, RegistrosDaFonte()[2].sRegistro,
                                      RegistrosDaFonte()[3].sRegistro}));
}

// A PIN pad that keeps answering 20 after each load that succeeded: the reading loads the tables twice,
// then ends with 21 instead of loading them on every poll for ever.
TEST_F(AtualizacaoDeTabelas, PinpadQueRecusaAsTabelasCarregadasTerminaCom21) {
  m_pinpad->LimparRegistro();
  m_pinpad->DefinirResposta("GCR", {20, "", 0});
  ASSERT_EQ(pp().PP_StartGetCard(CONTEXTO, ENTRADA_GCR.c_str()), 0);
  std::string sSaida(1024, '#');
  char acNotificacao[32];
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(sSaida.data(), INTEIRO, acNotificacao); },
                              LIMITE_ATUALIZACAO_MS),
            21);
  const auto vsQuadros = m_pinpad.Quadros();
  EXPECT_EQ(std::count(vsQuadros.begin(), vsQuadros.end(), "GCR"), 2) << "one resume after each load";
  EXPECT_EQ(pp().PP_GetCard(sSaida.data(), INTEIRO, acNotificacao), 10) << "the reading ended";
  EXPECT_EQ(pp().PP_ResumeGetCard(), 10) << "nothing to resume";
}

// A table source that fails: nothing goes to the PIN pad, the host gets 20 and, once it has loaded the
// tables its own way, resumes the reading.
TEST_F(AtualizacaoDeTabelas, FonteQueFalhaDa20ENadaCarrega) {
  std::ofstream(m_pasta / "tabelas.txt") << "1 999101curto\n";  // a record whose length does not match
  std::string sSaida(1024, '#');
  EXPECT_EQ(IniciarEConsultar(sSaida), 20);
  EXPECT_EQ(m_pinpad.Quadros(), std::vector<std::string>{"GCR040" + ENTRADA_GCR});
  char acNotificacao[32];
  EXPECT_EQ(pp().PP_GetCard(sSaida.data(), INTEIRO, acNotificacao), 10);

  // The host loaded the tables its own way; the PIN pad now reads the card.
  EXPECT_EQ(pp().PP_ResumeGetCard(), 0);
  EXPECT_EQ(m_pinpad.Quadros().back(), "GCR");
  EXPECT_EQ(ConsultarAteMudar([&] { return pp().PP_GetCard(sSaida.data(), INTEIRO, acNotificacao); }, LIMITE_ATUALIZACAO_MS), 0);
  EXPECT_EQ(sSaida.substr(0, CARTAO.size()), CARTAO);
}

struct CasoSemFonte {
  const char* pcNome;
  std::string sIni;
};

void PrintTo(const CasoSemFonte& c, std::ostream* os) { *os << c.pcNome; }

class FonteInutilizavel : public AtualizacaoDeTabelas, public ::testing::WithParamInterface<CasoSemFonte> {};

TEST_P(FonteInutilizavel, Da20SemMandarNadaAoPinpad) {
  std::ofstream(m_windows.Arquivo("Pinvex.ini")) << GetParam().sIni;
  std::string sSaida(1024, '#');
  EXPECT_EQ(IniciarEConsultar(sSaida), 20);
  EXPECT_EQ(m_pinpad.Quadros(), std::vector<std::string>{"GCR040" + ENTRADA_GCR});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FonteInutilizavel,
    ::testing::Values(CasoSemFonte{"OutraRede", std::string("[TEF02]\r\nLibs=") + FONTE_TABELAS_LIB + "\r\n"},
                      CasoSemFonte{"LibsVazio", "[TEF01]\r\nLibs=\r\n"},
                      CasoSemFonte{"BibliotecaQueNaoExiste", "[TEF01]\r\nLibs=NaoExiste.dll\r\n"},
                      // A library without TEF_GetTable.
                      CasoSemFonte{"SemGetTable", std::string("[TEF01]\r\nLibs=") + PINVEX_LIB + "\r\n"}),
    [](const auto& info) { return info.param.pcNome; });

// A table export that fails stops the load where it is (no end of load) and the host gets 20.
TEST_F(AtualizacaoDeTabelas, RegistroRecusadoParaACarga) {
  m_pinpad->DefinirResposta("TLR", {50, "", 0});
  std::string sSaida(1024, '#');
  EXPECT_EQ(IniciarEConsultar(sSaida), 20);
  const auto vsQuadros = m_pinpad.Quadros();
  ASSERT_FALSE(vsQuadros.empty());
  EXPECT_EQ(vsQuadros.back(), Tlr(RegistrosDaFonte()[0].sRegistro)) << "the first record of network 01";
  EXPECT_EQ(vsQuadros[vsQuadros.size() - 2], Tli("01"));
}

}  // namespace
}  // namespace atualizacao_tabelas
