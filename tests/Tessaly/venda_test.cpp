// A whole chip sale through the library as the point-of-sale client loads it ("Tessaly.dll" by name,
// which loads "Pinvex.dll" beside it) against the virtual PIN pad, recorded to a file; then the same sale
// replayed from the file without a word reaching the PIN pad.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DLL/Tessaly/Tessaly.h"
#include "ferramentas/DemoVenda/GravadorArquivo.h"
#include "ferramentas/DemoVenda/VendaTessaly.h"
#include "ferramentas/LeitorTrace/LeitorTrace.h"
#include "plataforma/biblioteca.h"
#include "plataforma/relogio.h"
#include "tests/Pinvex/pinpad_de_teste.h"
#include "tests/Tessaly/duplos.h"

namespace testetessaly {
namespace {

using demovenda::PassoVenda;

constexpr int PORTA = 10;
// The port as the open request gives it: two digits.
constexpr const char* PORTA_REQUISICAO = "10";

class VendaPeloTessaly : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sErro;
    m_pBiblioteca = plataforma::BibliotecaDinamica::Carregar("Tessaly.dll", sErro);
    ASSERT_NE(m_pBiblioteca, nullptr) << sErro;
    m_pCriar = reinterpret_cast<decltype(&_CreateInstance)>(m_pBiblioteca->Funcao("_CreateInstance"));
    m_pDestruir = reinterpret_cast<decltype(&_DeleteInstance)>(m_pBiblioteca->Funcao("_DeleteInstance"));
    m_stOpcoes.pLiberaTexto = reinterpret_cast<decltype(&_LiberaTexto)>(m_pBiblioteca->Funcao("_LiberaTexto"));
    ASSERT_TRUE(m_pCriar && m_pDestruir && m_stOpcoes.pLiberaTexto);
    m_stOpcoes.sPorta = PORTA_REQUISICAO;
    m_stOpcoes.iIntervaloConsultaMs = 5;
    m_sGravacao = (std::filesystem::temp_directory_path() /
                   ("tessaly-venda-" + std::to_string(plataforma::IdProcesso()) + ".grv")).string();
  }
  void TearDown() override { std::filesystem::remove(m_sGravacao); }

  // One sale on a new object with this trace and recorder.
  demovenda::ResultadoVenda Vender(VPrintDeb& trace, VGravadorPinpad& gravador, bool bReproducao) {
    VTessaly* pPinpad = m_pCriar();
    pPinpad->Configura("", &trace, &gravador, 0);
    m_stOpcoes.bReproducao = bReproducao;
    auto stResultado = demovenda::ExecutarVenda(*pPinpad, m_stOpcoes, nullptr);
    m_pDestruir(pPinpad);
    return stResultado;
  }

  // The steps that go through the recorder, the ones a replay repeats.
  static std::vector<PassoVenda> Gravaveis(const std::vector<PassoVenda>& vPassos) {
    std::vector<PassoVenda> v;
    for (const auto& p : vPassos)
      if (p.sOperacao == "PP_Open" || p.sOperacao == "PP_GetInfo" || p.sOperacao == "PP_DefineWKPAN" ||
          p.sOperacao == "PP_Display" || p.sOperacao == "PP_StartGetCard" || p.sOperacao == "PP_GetCard" ||
          p.sOperacao == "PP_Close")
        v.push_back(p);
    return v;
  }

  std::string m_sGravacao;
  demovenda::OpcoesVenda m_stOpcoes;

 private:
  std::unique_ptr<plataforma::BibliotecaDinamica> m_pBiblioteca;
  decltype(&_CreateInstance) m_pCriar = nullptr;
  decltype(&_DeleteInstance) m_pDestruir = nullptr;
};

TEST_F(VendaPeloTessaly, VendaComChipDePontaAPontaEDepoisReproduzida) {
  testepinvex::PinpadDeTeste pinpad(PORTA);
  pinpad->DefinirTimestampTabelas("2612140001");
  pinpadvirtual::Cartao stCartao;
  stCartao.eTipo = pinpadvirtual::TipoCartao::Chip;
  stCartao.sPan = "5234560000000001";
  pinpad->DefinirCartao(stCartao);
  pinpadvirtual::ResultadoChip stChip;
  stChip.sScriptsEmissor = "2000000000";
  pinpad->DefinirResultadoChip(stChip);
  pinpad->DefinirNotificacoes("GCR", {"INSIRA OU PASSE O CARTAO"}, 20);

  demovenda::ResultadoVenda stGravada;
  {
    TraceDuplo trace;
    demovenda::GravadorArquivo gravador;
    ASSERT_TRUE(gravador.Gravar(m_sGravacao));
    stGravada = Vender(trace, gravador, false);
    // The card number reaches the trace masked, and only so.
    const auto vsTextos = trace.Textos();
    EXPECT_NE(std::find(vsTextos.begin(), vsTextos.end(),
                        "Tessa-stOutput->PAN                          = 523456******0001   "),
              vsTextos.end());
  }
  EXPECT_TRUE(stGravada.bAprovada);
  EXPECT_EQ(stGravada.sTipoCartao, "03");
  const std::vector<std::string> vsEsperadas = {"PP_Open", "PP_GetInfo", "PP_DefineWKPAN", "PP_Display",
                                                "PP_StartGetCard", "PP_GetCard", "PP_GetCard", "PP_StartGoOnChip",
                                                "PP_GoOnChip", "PP_FinishChip", "PP_StartRemoveCard",
                                                "PP_RemoveCard", "PP_Close"};
  std::vector<std::string> vsFeitas;
  for (const auto& p : stGravada.vPassos) vsFeitas.push_back(p.sOperacao + ":" + std::to_string(p.iRetorno));
  EXPECT_EQ(vsFeitas, (std::vector<std::string>{"PP_Open:0", "PP_GetInfo:0", "PP_DefineWKPAN:0", "PP_Display:0",
                                                "PP_StartGetCard:0", "PP_GetCard:2", "PP_GetCard:0",
                                                "PP_StartGoOnChip:0", "PP_GoOnChip:0", "PP_FinishChip:0",
                                                "PP_StartRemoveCard:0", "PP_RemoveCard:0", "PP_Close:0"}));
  // What reached the PIN pad: the chip's steps with field 55 handed back.
  std::vector<std::string> vsMnemonicos;
  for (const auto& sQuadro : pinpad.Quadros()) vsMnemonicos.push_back(sQuadro.substr(0, 3));
  EXPECT_EQ(vsMnemonicos, (std::vector<std::string>{"OPN", "GIN", "DWK", "DSP", "GCR", "GOC", "FNC", "RMC", "CLO"}));

  // The same sale replayed: nothing reaches the PIN pad, the recorded steps come out the same.
  pinpad->LimparRegistro();
  TraceDuplo trace;
  demovenda::GravadorArquivo reprodutor;
  ASSERT_TRUE(reprodutor.Reproduzir(m_sGravacao));
  const demovenda::ResultadoVenda stReproduzida = Vender(trace, reprodutor, true);
  EXPECT_TRUE(pinpad->Recebidos().empty());
  EXPECT_EQ(Gravaveis(stReproduzida.vPassos), Gravaveis(stGravada.vPassos));
  EXPECT_EQ(stReproduzida.sTipoCartao, "03");
  EXPECT_EQ(stReproduzida.sFabricante, stGravada.sFabricante);
  EXPECT_EQ(reprodutor.Falhas(), 0);
  EXPECT_EQ(reprodutor.Restantes(), 0u);
}

TEST_F(VendaPeloTessaly, ReproducaoQueAcabaAvisaOHost) {
  {
    std::FILE* pArquivo = std::fopen(m_sGravacao.c_str(), "wb");
    ASSERT_NE(pArquivo, nullptr);
    std::fputs("PIN\tPP_Open\tS\t0\t07\n", pArquivo);
    std::fclose(pArquivo);
  }
  TraceDuplo trace;
  demovenda::GravadorArquivo reprodutor;
  ASSERT_TRUE(reprodutor.Reproduzir(m_sGravacao));
  const auto stResultado = Vender(trace, reprodutor, true);
  // Every call after the open finds no answer: the host hears of each one, and each fails as a PIN pad
  // that did not answer would; none passes for a success.
  std::vector<std::string> vsFeitas;
  for (const auto& p : stResultado.vPassos) vsFeitas.push_back(p.sOperacao + ":" + std::to_string(p.iRetorno));
  EXPECT_EQ(vsFeitas, (std::vector<std::string>{"PP_Open:0", "PP_GetInfo:31", "PP_DefineWKPAN:31", "PP_Display:31",
                                                "PP_StartGetCard:31", "PP_Close:31"}));
  EXPECT_EQ(reprodutor.Falhas(), 8);  // the information asked four times, working key, display, card, close
  EXPECT_EQ(reprodutor.Restantes(), 0u);
  EXPECT_FALSE(stResultado.bAprovada);
  EXPECT_EQ(stResultado.sTipoCartao, "");
}

// A whole sale with every trace on, as a store runs it: Pinvex's debug and serial traces, plain and
// enciphered (read back as the LeitorTrace tool reads them), and the object's own lines. No trace, at any
// level, holds the card's number, tracks, expiry or service code, nor the PIN block.
struct CasoTraces {
  const char* pcNome;
  pinpadvirtual::TipoCartao eTipo;
  bool bTextoPlano;
};

void PrintTo(const CasoTraces& c, std::ostream* os) { *os << c.pcNome; }

class TracesDaVenda : public VendaPeloTessaly, public ::testing::WithParamInterface<CasoTraces> {};

TEST_P(TracesDaVenda, NenhumTraceGuardaDadosDoCartao) {
  const auto pasta = std::filesystem::temp_directory_path() / ("tessaly-traces-" + std::to_string(plataforma::IdProcesso()));
  std::filesystem::create_directories(pasta);
  const std::string sDebug = (pasta / "pinpad.log").string();
  const std::string sSerial = (pasta / "serial.log").string();
  // The extended open request with both trace files.
  std::string sRequisicao(805, '\0');
  sRequisicao.replace(0, 2, PORTA_REQUISICAO);
  sRequisicao.replace(2, 13, "Tiago17051984");
  sRequisicao.replace(20, sDebug.size(), sDebug);
  sRequisicao.replace(276, sSerial.size(), sSerial);
  sRequisicao[532] = GetParam().bTextoPlano ? 1 : 0;
  m_stOpcoes.sPorta = sRequisicao;

  testepinvex::PinpadDeTeste pinpad(PORTA);
  pinpad->DefinirTimestampTabelas("2612140001");
  pinpadvirtual::Cartao stCartao;
  stCartao.eTipo = GetParam().eTipo;
  stCartao.sPan = "5234560000000001";
  stCartao.sValidade = "290731";
  stCartao.sCodigoServico = "206";
  stCartao.sNomePortador = "FULANO DE TAL";
  pinpad->DefinirCartao(stCartao);
  pinpad->DefinirSenha("A1B2C3D4E5F60718", "FFFF9876543210E00001");
  TraceDuplo trace;
  demovenda::GravadorArquivo gravador;
  ASSERT_TRUE(gravador.Gravar(m_sGravacao));
  const auto stResultado = Vender(trace, gravador, false);
  ASSERT_EQ(stResultado.vPassos.front().iRetorno, 0);
  ASSERT_EQ(stResultado.sTipoCartao.size(), 2u) << "the card was read";

  std::vector<std::pair<std::string, std::string>> vTextos;  // where, what
  for (const std::string& sArquivo : {sDebug, sSerial}) {
    std::ifstream arquivo(sArquivo, std::ios::binary);
    const std::string sConteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(sConteudo.empty()) << sArquivo;
    if (GetParam().bTextoPlano) {
      vTextos.emplace_back(sArquivo, sConteudo);
    } else {
      const auto leitura = leitortrace::LerTracePinvex(sConteudo);
      ASSERT_TRUE(leitura.bOk) << leitura.sErro;
      vTextos.emplace_back(sArquivo, leitura.sTexto);
    }
  }
  for (const auto& sLinha : trace.Textos()) vTextos.emplace_back("Tessaly", sLinha);
  std::filesystem::remove_all(pasta);

  // The card number, track 2 after its separator (expiry and service code), track 1's name, the expiry
  // field, the PIN block.
  const char* apcProibidos[] = {"5234560000000001", "=2907206", "^FULANO", "290731", "A1B2C3D4E5F60718"};
  for (const auto& [sOnde, sTexto] : vTextos)
    for (const char* pcProibido : apcProibidos)
      EXPECT_EQ(sTexto.find(pcProibido), std::string::npos) << pcProibido << " in " << sOnde;
  // The serial trace still shows the link: the card reading's answer, masked, went through it.
  EXPECT_NE(vTextos[1].second.find("GCR000"), std::string::npos);
  EXPECT_NE(vTextos[1].second.find("523456******0001"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Casos, TracesDaVenda,
                         ::testing::Values(CasoTraces{"ChipTextoPlano", pinpadvirtual::TipoCartao::Chip, true},
                                           CasoTraces{"ChipCifrado", pinpadvirtual::TipoCartao::Chip, false},
                                           CasoTraces{"TarjaTextoPlano", pinpadvirtual::TipoCartao::Magnetico, true},
                                           CasoTraces{"TarjaCifrado", pinpadvirtual::TipoCartao::Magnetico, false}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST(GravadorArquivo, LinhaIdaEVoltaComBytesDeControleESeparadores) {
  const demovenda::ChamadaGravada stChamada{"PIN", "PP_DefineWKPAN", "S", "0",
                                            std::string("1\xA7\xA7\xA7" "a\tb\nc\\d\0e", 13)};
  const std::string sLinha = demovenda::LinhaDaChamada(stChamada);
  EXPECT_EQ(sLinha, "PIN\tPP_DefineWKPAN\tS\t0\t1\xA7\xA7\xA7" "a\\x09b\\x0Ac\\x5Cd\\x00e");
  demovenda::ChamadaGravada stLida;
  ASSERT_TRUE(demovenda::ChamadaDaLinha(sLinha, stLida));
  EXPECT_EQ(stLida, stChamada);
  EXPECT_FALSE(demovenda::ChamadaDaLinha("PIN\tPP_Open\tS\t0", stLida));
  EXPECT_FALSE(demovenda::ChamadaDaLinha("PIN\tPP_Open\tS\t0\t\\x4", stLida));
}

}  // namespace
}  // namespace testetessaly
