// The traces as PP_Open drives them: an extended request opens them and names their form, an extended
// request without a debug path closes them, a plain request leaves them alone. The port here does not
// exist, so the failure of opening it is what both traces record.
#include <cstdlib>
#include <cstring>
#include <string>

#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Pinvex/Trace.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;

constexpr int RET_ERRO_PORTA = 30;

class TracePorPPOpen : public TraceTeste {
 protected:
  void SetUp() override {
    TraceTeste::SetUp();
    // An empty folder of ports: COM99 is nowhere.
    fs::create_directory(m_pasta / "portas");
    setenv("PORTAS_SERIAIS", (m_pasta / "portas").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PORTAS_SERIAIS");
    TraceTeste::TearDown();
  }
  const std::string m_sDebug = m_pasta / "log/pinpad.log";
  const std::string m_sSerial = m_pasta / "log/serial.log";
};

TEST_F(TracePorPPOpen, FalhaDaPortaNosDoisTracesEFechamentoPorRequisicaoSemCaminho) {
  EXPECT_EQ(PP_Open(RequisicaoEstendida("99", m_sDebug, m_sSerial, true).c_str()), RET_ERRO_PORTA);
  // A plain request does not touch the traces.
  EXPECT_EQ(PP_Open("99"), RET_ERRO_PORTA);
  EXPECT_TRUE(pinvex::DebugTraceAberto());
  EXPECT_EQ(PP_Open(RequisicaoEstendida("99", "", "", true).c_str()), RET_ERRO_PORTA);
  EXPECT_FALSE(pinvex::DebugTraceAberto());

  EXPECT_EQ(SemHorario(LerArquivo(m_sDebug)), BANNER_ABERTURA + "Erro em SerialOpen da porta COM99\n" +
                                                  "Erro em SerialOpen da porta COM99\n" + BANNER_FECHAMENTO);
  const std::string sSerial = SemHorario(LerArquivo(m_sSerial));
  const std::string sInicio = "\x1B[31m<hh:mm:ss OPEN> Erro: COM99 - ";
  ASSERT_EQ(sSerial.substr(0, sInicio.size()), sInicio);
  // The system's message follows, with no line end of its own; the second attempt's line joins it.
  EXPECT_NE(sSerial.find("<hh:mm:ss OPEN> Erro: COM99 - ", sInicio.size()), std::string::npos);
}

TEST_F(TracePorPPOpen, RequisicaoComFlagZeroCifraOsArquivos) {
  EXPECT_EQ(PP_Open(RequisicaoEstendida("99", m_sDebug, m_sSerial, false).c_str()), RET_ERRO_PORTA);
  const std::string sDebug = LerArquivo(m_sDebug);
  EXPECT_EQ(sDebug.size() % 8, 0u);
  EXPECT_EQ(sDebug.find("print_debug"), std::string::npos);
  EXPECT_EQ(LerArquivo(m_sSerial).find("OPEN"), std::string::npos);
}

}  // namespace
