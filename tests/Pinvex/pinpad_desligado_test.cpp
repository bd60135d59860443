// A PIN pad unplugged while the library is open (the device side of its pseudo-terminal closed, as a USB
// PIN pad pulled out leaves the port): what was sent fails at once, the I/O thread sleeps instead of
// spinning on the dead line, the library closes, and the PIN pad plugged in again opens as before.
#include <array>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "DLL/Pinvex/EstadoLink.h"
#include "DLL/Pinvex/Pinvex.h"
#include "pinpad_de_teste.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using testepinvex::PinpadDeTeste;
using namespace std::chrono_literals;

constexpr int PORTA_DESLIGADA = 6;
constexpr int RET_FALHA_COMUNICACAO = 31;
const std::string MENSAGEM = "PAGAMENTO       APROVADO        ";

// The library open on a PIN pad that is still plugged in.
class PinpadLigado : public teste_trace::TraceTeste {
 protected:
  void SetUp() override {
    TraceTeste::SetUp();
    m_pPinpad = std::make_unique<PinpadDeTeste>(PORTA_DESLIGADA);
    ASSERT_EQ(PP_Open(teste_trace::RequisicaoEstendida("06", m_sDebug, "", true).c_str()), 0);
  }
  void TearDown() override {
    PP_Close(MENSAGEM.c_str());
    TraceTeste::TearDown();
  }
  std::string Debug() const { return teste_trace::LerArquivo(m_sDebug); }

  const std::string m_sDebug = m_pasta / "pinpad.log";
  std::unique_ptr<PinpadDeTeste> m_pPinpad;
};

class PinpadDesligado : public PinpadLigado {
 protected:
  void SetUp() override {
    PinpadLigado::SetUp();
    m_pPinpad.reset();  // unplugged
  }
};

struct CasoEscrita {
  const char* pcNome;
  int (*pComando)();
  const char* pcLinhaDebug;  // without the number of the write, which is the first to meet the dead line
};

void PrintTo(const CasoEscrita& c, std::ostream* os) { *os << c.pcNome; }

const std::array CASOS_ESCRITA{
    CasoEscrita{"Quadro", [] { return PP_Display(MENSAGEM.c_str()); },
                "ProcedimentoEnvio: falha na escrita do quadro "},
    CasoEscrita{"Cancelamento", [] { return PP_Abort(); }, "ProcedimentoCancelamento: falha na escrita do CAN "},
};

class EscritaNaLinhaDesligada : public PinpadDesligado, public ::testing::WithParamInterface<CasoEscrita> {};

// A silent PIN pad costs the 2 s limit per byte awaited; a write that the line refused cannot be answered,
// so the command ends with the same failure without that wait, and the debug trace says why. The first
// write may still go out when the system reports the hang-up only after it (Wine does); the next one
// then fails, without the answer's limit being waited out either.
TEST_P(EscritaNaLinhaDesligada, FalhaNaHoraComLinhaNoTrace) {
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(GetParam().pComando(), RET_FALHA_COMUNICACAO);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 2000ms) << "the answer's time limit was waited out";
  const std::string sDebug = Debug();
  const auto iLinha = sDebug.find(GetParam().pcLinhaDebug);
  ASSERT_NE(iLinha, std::string::npos) << sDebug;
  const std::string sNumero = sDebug.substr(iLinha + std::strlen(GetParam().pcLinhaDebug), 2);
  EXPECT_TRUE(sNumero == "1\n" || sNumero == "2\n" || sNumero == "3\n") << sDebug;
}

INSTANTIATE_TEST_SUITE_P(Casos, EscritaNaLinhaDesligada, ::testing::ValuesIn(CASOS_ESCRITA),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// The PIN pad pulled out while the library waits for its ACK or its EOT: the wait ends with the line, the
// next write fails at once and the command ends well before the answer's 2 s limit.
struct CasoEspera {
  const char* pcNome;
  void (*pCalar)(PinpadDeTeste& pinpad);  // makes the PIN pad keep the library waiting
  int (*pComando)();
  const char* pcLinhaDebug;
};

void PrintTo(const CasoEspera& c, std::ostream* os) { *os << c.pcNome; }

const std::array CASOS_ESPERA{
    CasoEspera{"Quadro", [](PinpadDeTeste& pinpad) { pinpad->SilencioNosProximos(3); },
               [] { return PP_Display(MENSAGEM.c_str()); }, "ProcedimentoEnvio: falha na escrita do quadro 2\n"},
    CasoEspera{"Cancelamento", [](PinpadDeTeste& pinpad) { pinpad->SemEotNosProximosCancelamentos(3); },
               [] { return PP_Abort(); }, "ProcedimentoCancelamento: falha na escrita do CAN 2\n"},
};

class DesligadoDuranteAEspera : public PinpadLigado, public ::testing::WithParamInterface<CasoEspera> {};

TEST_P(DesligadoDuranteAEspera, TerminaComALinha) {
  GetParam().pCalar(*m_pPinpad);
  (*m_pPinpad)->LimparRegistro();
  const auto inicio = std::chrono::steady_clock::now();
  auto comando = std::async(std::launch::async, GetParam().pComando);
  ASSERT_TRUE((*m_pPinpad)->AguardarRecebidos(1, 1000)) << "nothing reached the PIN pad";
  m_pPinpad.reset();  // unplugged while the library waits
  EXPECT_EQ(comando.get(), RET_FALHA_COMUNICACAO);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 2000ms) << "the answer's time limit was waited out";
  const std::string sDebug = Debug();
  EXPECT_NE(sDebug.find(GetParam().pcLinhaDebug), std::string::npos) << sDebug;
}

INSTANTIATE_TEST_SUITE_P(Casos, DesligadoDuranteAEspera, ::testing::ValuesIn(CASOS_ESPERA),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// The port's wait returns at once, for ever, on a line that hung up; waiting on it in a loop burns a core.
// The count of the I/O thread's idle waits tells a thread asleep (none or one) from a spinning one
// (thousands in the same time), however busy the machine is.
TEST_F(PinpadDesligado, ThreadDeEntradaESaidaDormeEmVezDeGirar) {
  std::this_thread::sleep_for(300ms);  // time for the thread to meet the hang-up
  const std::uint64_t iAntes = pinvex::Link().iEsperasOciosas.load();
  std::this_thread::sleep_for(300ms);
  EXPECT_LE(pinvex::Link().iEsperasOciosas.load() - iAntes, 1u);
}

TEST_F(PinpadDesligado, FechaEOPinpadReligadoAbreDeNovo) {
  EXPECT_EQ(PP_Close(MENSAGEM.c_str()), RET_FALHA_COMUNICACAO);
  PinpadDeTeste pinpad(PORTA_DESLIGADA);
  ASSERT_EQ(PP_Open("06"), 0);
  EXPECT_EQ(PP_Display(MENSAGEM.c_str()), 0);
  EXPECT_EQ(pinpad.Quadros().back(), "DSP032" + MENSAGEM);
  EXPECT_EQ(PP_Close(MENSAGEM.c_str()), 0);
}

}  // namespace
