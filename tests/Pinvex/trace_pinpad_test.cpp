// Both traces over a whole PP_Open and PP_Close with the virtual PIN pad on a pseudo-terminal: the port's
// events in red, what went to the PIN pad in white, what came back in yellow, and the I/O thread's life in
// the debug trace.
#include <cstdlib>
#include <string>

#include "DLL/Pinvex/BlocoTrace.h"
#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Pinvex/Trace.h"
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;

class TraceComPinpad : public TraceTeste, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TraceTeste::SetUp();
    fs::create_directory(m_pasta / "portas");
    setenv("PORTAS_SERIAIS", (m_pasta / "portas").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PORTAS_SERIAIS");
    TraceTeste::TearDown();
  }
  std::string Ler(const std::string& sCaminho) {
    return GetParam() ? LerArquivo(sCaminho) : TextoDecifrado(LerArquivo(sCaminho));
  }
};

TEST_P(TraceComPinpad, AberturaEFechamentoDaPorta) {
  pinpadvirtual::PinpadVirtual::Opcoes stOpcoes;
  stOpcoes.sCaminhoLink = m_pasta / "portas/COM5";
  pinpadvirtual::PinpadVirtual pinpad(stOpcoes);
  const std::string sDebug = m_pasta / "log/pinpad.log";
  const std::string sSerial = m_pasta / "log/serial.log";

  ASSERT_EQ(PP_Open(RequisicaoEstendida("05", sDebug, sSerial, GetParam()).c_str()), 0);
  EXPECT_EQ(PP_Close("ATE LOGO                        "), 0);
  // An extended request without a debug path closes both traces.
  ASSERT_EQ(PP_Open(RequisicaoEstendida("05", "", "", GetParam()).c_str()), 0);
  EXPECT_FALSE(pinvex::DebugTraceAberto());
  EXPECT_EQ(PP_Close("ATE LOGO                        "), 0);

  const std::string sTextoDebug = SemHorario(Ler(sDebug));
  EXPECT_EQ(sTextoDebug.substr(0, BANNER_ABERTURA.size()), BANNER_ABERTURA);
  EXPECT_NE(sTextoDebug.find("IO_Pinpad_Thread entrando em operacao\n"), std::string::npos);
  EXPECT_NE(sTextoDebug.find("IO_Pinpad_Thread encerrando opera\xE7\xE3o\n"), std::string::npos);
  EXPECT_EQ(sTextoDebug.substr(sTextoDebug.size() - BANNER_FECHAMENTO.size()), BANNER_FECHAMENTO);

  const std::string sTextoSerial = SemHorario(Ler(sSerial));
  const std::string sAbertura = "\x1B[31m<hh:mm:ss OPEN> COM5,19200,8,N,1\r\n";
  const std::string sCancelamento = "\x1B[37m\x18\x1B[33m\x04";
  const std::string sOpen = "\x1B[37m" + pinpadvirtual::Enquadrar("OPN000") + "\x1B[33m\x06";
  const std::string sClose =
      "\x1B[37m" + pinpadvirtual::Enquadrar("CLO032ATE LOGO                        ") + "\x1B[33m\x06";
  const std::string sFechamento = "\x1B[31m<hh:mm:ss CLOSE>\r\n";
  EXPECT_EQ(sTextoSerial.substr(0, sAbertura.size() + sCancelamento.size() + sOpen.size()),
            sAbertura + sCancelamento + sOpen);
  EXPECT_NE(sTextoSerial.find(sClose), std::string::npos);
  EXPECT_EQ(sTextoSerial.substr(sTextoSerial.size() - sFechamento.size()), sFechamento);
  // Only the first session is in the file: the second open had no trace.
  EXPECT_EQ(sTextoSerial.find(sAbertura, 1), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Formas, TraceComPinpad, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "TextoPlano" : "Cifrado"); });

}  // namespace
