// Round trip of PP_GetInfo and PP_Display through the exports, against the virtual PIN pad.
//
// With the wire timing of 19200 baud on (argument tempo_de_linha=1), each command reports the median of the
// measured time, the wire time of the bytes that the PIN pad sends (its ACK and its response: the part
// that the virtual PIN pad paces) and the overhead, which is the difference: what the library, the
// pseudo-terminal and the PIN pad's own handling add. The host's bytes go into the pseudo-terminal at once
// (on a real line they would take their wire time too), so their wire time is shown apart and not
// subtracted. Without the wire timing (tempo_de_linha=0) the whole round trip is overhead.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "pinpad_bench.h"

namespace {

const std::string DADOS_GIN(100, 'i');
const std::string MENSAGEM = "VENDA DEMO      TOTAL R$ 12,34  ";
const std::string MENSAGEM_FECHAMENTO(32, ' ');

benchpinvex::Pinvex& Biblioteca() {
  static benchpinvex::Pinvex pinvex;
  return pinvex;
}

// The library open on a virtual PIN pad with or without the wire timing.
class Ambiente {
 public:
  explicit Ambiente(bool bTempoDeLinha) : m_bTempoDeLinha(bTempoDeLinha), m_pinpad(Porta(), bTempoDeLinha) {
    m_pinpad->DefinirResposta("GIN", {0, DADOS_GIN, 0});
    m_pinpad->DefinirResposta("DSP", {0, "", 0});
    const std::string sRequisicao = "0" + std::to_string(Porta());
    if (Biblioteca().pOpen(sRequisicao.c_str()) != 0) throw std::runtime_error("PP_Open falhou");
  }
  ~Ambiente() { Biblioteca().pClose(MENSAGEM_FECHAMENTO.c_str()); }
  bool TempoDeLinha() const { return m_bTempoDeLinha; }

 private:
  int Porta() const { return m_bTempoDeLinha ? 4 : 5; }
  bool m_bTempoDeLinha;
  benchpinvex::PinpadNaPorta m_pinpad;
};

std::unique_ptr<Ambiente> g_pAmbiente;

void Preparar(bool bTempoDeLinha) {
  if (g_pAmbiente && g_pAmbiente->TempoDeLinha() == bTempoDeLinha) return;
  g_pAmbiente.reset();
  g_pAmbiente = std::make_unique<Ambiente>(bTempoDeLinha);
}

void MedirIdaEVolta(benchmark::State& state, const std::function<int()>& fComando, std::size_t iBytesHost,
                    std::size_t iBytesPinpad) {
  const bool bTempoDeLinha = state.range(0) != 0;
  Preparar(bTempoDeLinha);
  std::vector<double> vdMs;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    const int iRet = fComando();
    const auto fim = std::chrono::steady_clock::now();
    if (iRet != 0) {
      state.SkipWithError("o comando não deu 0");
      return;
    }
    vdMs.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
  }
  std::sort(vdMs.begin(), vdMs.end());
  const double dMediana = vdMs[vdMs.size() / 2];
  const double dFio = bTempoDeLinha ? benchpinvex::TempoDeFioMs(iBytesPinpad) : 0.0;
  state.counters["mediana_ms"] = dMediana;
  state.counters["fio_pinpad_ms"] = dFio;
  state.counters["fio_host_ms"] = bTempoDeLinha ? benchpinvex::TempoDeFioMs(iBytesHost) : 0.0;
  state.counters["sobrecarga_mediana_ms"] = dMediana - dFio;
  state.counters["sobrecarga_p90_ms"] = vdMs[vdMs.size() * 9 / 10] - dFio;
}

void BM_GetInfo(benchmark::State& state) {
  char acSaida[1024];
  // Host: "GIN" "002" "00"; PIN pad: ACK, then "GIN" "000" "100" and 100 characters.
  MedirIdaEVolta(
      state, [&] { return Biblioteca().pGetInfo("00", acSaida); }, benchpinvex::TamQuadro(8),
      1 + benchpinvex::TamQuadro(9 + DADOS_GIN.size()));
}

void BM_Display(benchmark::State& state) {
  // Host: "DSP" "032" and 32 characters; PIN pad: ACK, then "DSP" "000" "000".
  MedirIdaEVolta(
      state, [&] { return Biblioteca().pDisplay(MENSAGEM.c_str()); }, benchpinvex::TamQuadro(38),
      1 + benchpinvex::TamQuadro(9));
}

BENCHMARK(BM_GetInfo)->ArgName("tempo_de_linha")->Arg(1)->Arg(0)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Display)->ArgName("tempo_de_linha")->Arg(1)->Arg(0)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  g_pAmbiente.reset();  // closed while the library is still loaded
  benchmark::Shutdown();
  return 0;
}
