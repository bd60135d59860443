// The serial trace: colour codes by direction, event lines with CR LF, and its own start afresh when it
// reaches its size limit.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DLL/Pinvex/Trace.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;

void Recebido(const std::string& sBytes) {
  // The trace takes received bytes one at a time. The cast keeps bytes above 127 from passing
  // through a negative char.
  for (char c : sBytes) pinvex::SerialTraceRecebido(static_cast<std::uint8_t>(c));
}

void Enviado(const std::string& sBytes) {
  // Sent bytes go in one call with their length, so a zero byte would not end them.
  pinvex::SerialTraceEnviado(reinterpret_cast<const std::uint8_t*>(sBytes.data()), sBytes.size());
}

// escrever is stored and not run while the cases are built; the test calls it once the trace is
// open.
struct CasoSerial {
  const char* pcNome;
  std::function<void()> escrever;
  std::string sEsperado;
};

void PrintTo(const CasoSerial& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class SaidaSerial : public TraceTeste, public ::testing::WithParamInterface<CasoSerial> {};

TEST_P(SaidaSerial, CorSoQuandoOTipoMuda) {
  const std::string sSerial = m_pasta / "serial.log";
  pinvex::AbrirTraces(m_pasta / "debug.log", sSerial);
  GetParam().escrever();
  // The file is read while the trace is still open, so each write must already have reached it.
  // The times are fixed arguments in the cases, so the text can be compared without SemHorario.
  EXPECT_EQ(LerArquivo(sSerial), GetParam().sEsperado);
}

// Sent, received and event are three kinds, and a colour code is written only when the kind
// differs from the last one. Each LF in an event gets a CR before it, even where one already
// stands, so "a\r\nb\n" becomes "a\r\r\nb\r\n".
INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaSerial,
    ::testing::Values(
        CasoSerial{"UmByteRecebido", [] { Recebido("\x06"); }, "\x1B[33m\x06"},
        CasoSerial{"RecebidosSeguidosUmaCorSo", [] { Recebido("\x02OPN000\x03"); }, "\x1B[33m\x02OPN000\x03"},
        CasoSerial{"EnviadosSeguidosUmaCorSo",
                   [] {
                     // Two calls of the same kind: the colour depends on the kind of the last
                     // write and not on the call.
                     Enviado("\x18");
                     Enviado("\x16OPN000\x17");
                   },
                   "\x1B[37m\x18\x16OPN000\x17"},
        CasoSerial{"TrocaDeDirecao",
                   [] {
                     Enviado("\x16GIN\x17");
                     Recebido("\x06\x16");
                     Enviado("\x15");
                   },
                   "\x1B[37m\x16GIN\x17\x1B[33m\x06\x16\x1B[37m\x15"},
        CasoSerial{"EventoComLfViraCrLf", [] { pinvex::SerialTraceEvento("<%s CLOSE>\n", "10:20:30"); },
                   "\x1B[31m<10:20:30 CLOSE>\r\n"},
        CasoSerial{"EventoComCrLfFicaComDoisCr", [] { pinvex::SerialTraceEvento("a\r\nb\n"); },
                   "\x1B[31m" "a\r\r\nb\r\n"},
        CasoSerial{"EventosSeguidosUmaCorSo",
                   [] {
                     pinvex::SerialTraceEvento("<%s OPEN> %s,%d,%d,%s,%s\n", "10:20:30", "COM3", 19200, 8, "N", "1");
                     pinvex::SerialTraceEvento("<%s CLOSE>\n", "10:20:31");
                   },
                   "\x1B[31m<10:20:30 OPEN> COM3,19200,8,N,1\r\n<10:20:31 CLOSE>\r\n"},
        CasoSerial{"EventoEntreBytes",
                   [] {
                     // The event between the two received bytes changes the kind, so yellow has to
                     // be written again for "B".
                     Recebido("A");
                     pinvex::SerialTraceEvento("x");
                     Recebido("B");
                   },
                   "\x1B[33mA\x1B[31mx\x1B[33mB"}),
    [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(TraceTeste, ReaberturaVoltaAEscreverACor) {
  const std::string sSerial = m_pasta / "serial.log";
  pinvex::AbrirTraces(m_pasta / "debug.log", sSerial);
  Recebido("A");
  pinvex::FecharTraces();
  // These bytes come while the trace is closed and must not show up after it opens again.
  Recebido("perdido");
  pinvex::AbrirTraces(m_pasta / "debug.log", sSerial);
  Recebido("B");
  // The second opening adds to the file, and closing forgets the last colour. Without that, "B"
  // would follow "A" with no code of its own.
  EXPECT_EQ(LerArquivo(sSerial), "\x1B[33mA\x1B[33mB");
}

TEST_F(TraceTeste, SemCaminhoSerialNaoHaTraceSerial) {
  pinvex::AbrirTraces(m_pasta / "debug.log", "");
  Recebido("A");
  // The default end iterator closes the range, so the vector holds the folder's whole listing;
  // debug.log must be the only entry.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(m_pasta.Caminho()), {}),
            std::vector<fs::path>{m_pasta.Caminho() / "debug.log"});
}

// Opening makes the missing folders for the debug trace but not for the serial one. A serial file
// that cannot be opened leaves the debug trace working.
TEST_F(TraceTeste, PastaDoTraceSerialNaoECriada) {
  const std::string sSerial = m_pasta / "falta/serial.log";
  pinvex::AbrirTraces(m_pasta / "sub/debug.log", sSerial);
  Recebido("A");
  EXPECT_TRUE(pinvex::DebugTraceAberto());
  EXPECT_TRUE(fs::exists(m_pasta / "sub/debug.log"));
  EXPECT_FALSE(fs::exists(m_pasta / "falta"));
}

TEST_F(TraceTeste, SerialNoLimiteRecomecaSemBannerEComACorDeNovo) {
  const std::string sSerial = m_pasta / "serial.log";
  // An older backup, which the move has to replace.
  GravarArquivo(m_pasta / "serialAnt.log", "antigo");
  pinvex::DefinirLimiteTamanhoTrace(9);
  pinvex::AbrirTraces(m_pasta / "debug.log", sSerial);
  // The colour code is five bytes, so "4" is written at size 8, still under the limit of 9, and
  // brings the file to 9.
  Recebido("1234");  // colour code and four bytes: exactly the limit
  Recebido("5");     // moved before this byte
  // Unlike the debug trace, the serial trace adds no banner to either file, so the backup holds
  // just the nine bytes.
  EXPECT_EQ(LerArquivo(m_pasta / "serialAnt.log"), "\x1B[33m" "1234");
  // The new file starts with the colour code although the kind did not change, so that it can be
  // read without the backup.
  EXPECT_EQ(LerArquivo(sSerial), "\x1B[33m" "5");
}

}  // namespace
