// A PIN pad unplugged while the library is open (the device side of its pseudo-terminal closed, as a USB
// PIN pad pulled out leaves the port): what was sent fails at once, the I/O thread sleeps instead of
// spinning on the dead line, the library closes, and the PIN pad plugged in again opens as before.
#include <array>
#include <chrono>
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

class PinpadDesligado : public teste_trace::TraceTeste {
 protected:
  void SetUp() override {
    TraceTeste::SetUp();
    m_pPinpad = std::make_unique<PinpadDeTeste>(PORTA_DESLIGADA);
    ASSERT_EQ(PP_Open(teste_trace::RequisicaoEstendida("06", m_sDebug, "", true).c_str()), 0);
    m_pPinpad.reset();  // unplugged
  }
  void TearDown() override {
    PP_Close(MENSAGEM.c_str());
    TraceTeste::TearDown();
  }
  std::string Debug() const { return teste_trace::LerArquivo(m_sDebug); }

  const std::string m_sDebug = m_pasta / "pinpad.log";
  std::unique_ptr<PinpadDeTeste> m_pPinpad;
};

struct CasoEscrita {
  const char* pcNome;
  int (*pComando)();
  const char* pcLinhaDebug;
};

void PrintTo(const CasoEscrita& c, std::ostream* os) { *os << c.pcNome; }

const std::array CASOS_ESCRITA{
    CasoEscrita{"Quadro", [] { return PP_Display(MENSAGEM.c_str()); },
                "ProcedimentoEnvio: falha na escrita do quadro 1\n"},
    CasoEscrita{"Cancelamento", [] { return PP_Abort(); }, "ProcedimentoCancelamento: falha na escrita do CAN 1\n"},
};

class EscritaNaLinhaDesligada : public PinpadDesligado, public ::testing::WithParamInterface<CasoEscrita> {};

// A silent PIN pad costs the 2 s limit per byte awaited; a write that the line refused cannot be answered,
// so the command ends with the same failure without that wait, and the debug trace says why.
TEST_P(EscritaNaLinhaDesligada, FalhaNaHoraComLinhaNoTrace) {
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(GetParam().pComando(), RET_FALHA_COMUNICACAO);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 2000ms) << "the answer's time limit was waited out";
  const std::string sDebug = Debug();
  EXPECT_NE(sDebug.find(GetParam().pcLinhaDebug), std::string::npos) << sDebug;
}

INSTANTIATE_TEST_SUITE_P(Casos, EscritaNaLinhaDesligada, ::testing::ValuesIn(CASOS_ESCRITA),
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
