// Round trip of PP_GetInfo and PP_Display through the exports, against the virtual PIN pad.
//
// Each command reports, as medians over its iterations:
//   total_ms        the call, from entry to return
//   biblioteca_ms   the library's own share: from the call to the moment the PIN pad read the last byte of
//                   the command, plus from the moment the PIN pad handed over the last byte of its
//                   response to the return (pseudo-terminal and thread wake-ups included, so this is an
//                   upper bound of the library's work)
//   fio_pinpad_ms   the wire time of what the PIN pad sends (its ACK and its response), which the virtual
//                   PIN pad paces at 19200 baud when tempo_de_linha=1
//   sobrecarga_ms   total minus that wire time: everything that is not the PIN pad's own bytes on the wire
// The host's bytes go into the pseudo-terminal at once (on a real line they take their wire time too:
// fio_host_ms), so they are not subtracted.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "pinpad_bench.h"

namespace {

using pinpadvirtual::AgoraUs;
using pinpadvirtual::InstanteUs;

const std::string DADOS_GIN(100, 'i');
const std::string MENSAGEM = "VENDA DEMO      TOTAL R$ 12,34  ";
const std::string MENSAGEM_FECHAMENTO(32, ' ');

// The library open on a virtual PIN pad with or without the wire timing.
class Ambiente {
 public:
  explicit Ambiente(bool bTempoDeLinha) : m_bTempoDeLinha(bTempoDeLinha), m_pinpad(Porta(), bTempoDeLinha) {
    m_pinpad->DefinirResposta("GIN", {0, DADOS_GIN, 0});
    m_pinpad->DefinirResposta("DSP", {0, "", 0});
    const std::string sRequisicao = "0" + std::to_string(Porta());
    if (benchpinvex::Pinvex().PP_Open(sRequisicao.c_str()) != 0) throw std::runtime_error("PP_Open falhou");
  }
  ~Ambiente() { benchpinvex::Pinvex().PP_Close(MENSAGEM_FECHAMENTO.c_str()); }
  bool TempoDeLinha() const { return m_bTempoDeLinha; }
  pinpadvirtual::PinpadVirtual& Pinpad() { return *m_pinpad; }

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

double Mediana(std::vector<double> vd) {
  std::sort(vd.begin(), vd.end());
  return vd[vd.size() / 2];
}

double Ms(InstanteUs iUs) { return static_cast<double>(iUs) / 1000.0; }

void MedirIdaEVolta(benchmark::State& state, const std::function<int()>& fComando, std::size_t iBytesHost,
                    std::size_t iBytesPinpad) {
  const bool bTempoDeLinha = state.range(0) != 0;
  Preparar(bTempoDeLinha);
  auto& pinpad = g_pAmbiente->Pinpad();
  std::vector<double> vdTotal, vdBiblioteca;
  for (auto _ : state) {
    pinpad.LimparRegistro();
    const InstanteUs iChamada = AgoraUs();
    const int iRet = fComando();
    const InstanteUs iRetorno = AgoraUs();
    if (iRet != 0) {
      state.SkipWithError("o comando não deu 0");
      return;
    }
    const auto vRecebidos = pinpad.Recebidos();
    const auto itComando = std::find_if(vRecebidos.begin(), vRecebidos.end(), [](const auto& r) { return r.bQuadro; });
    if (itComando == vRecebidos.end()) {
      state.SkipWithError("o PIN pad não recebeu o comando");
      return;
    }
    vdTotal.push_back(Ms(iRetorno - iChamada));
    vdBiblioteca.push_back(Ms((itComando->iInstanteUs - iChamada) + (iRetorno - pinpad.UltimaEntregaUs())));
  }
  const double dFio = bTempoDeLinha ? benchpinvex::TempoDeFioMs(iBytesPinpad) : 0.0;
  const double dTotal = Mediana(vdTotal);
  state.counters["total_ms"] = dTotal;
  state.counters["biblioteca_ms"] = Mediana(vdBiblioteca);
  state.counters["fio_pinpad_ms"] = dFio;
  state.counters["fio_host_ms"] = benchpinvex::TempoDeFioMs(iBytesHost);
  state.counters["sobrecarga_ms"] = dTotal - dFio;
}

void BM_GetInfo(benchmark::State& state) {
  char acSaida[1024];
  // Host: "GIN" "002" "00"; PIN pad: ACK, then "GIN" "000" "100" and 100 characters.
  MedirIdaEVolta(
      state, [&] { return benchpinvex::Pinvex().PP_GetInfo("00", acSaida); }, benchpinvex::TamQuadro(8),
      1 + benchpinvex::TamQuadro(9 + DADOS_GIN.size()));
}

void BM_Display(benchmark::State& state) {
  // Host: "DSP" "032" and 32 characters; PIN pad: ACK, then "DSP" "000" "000".
  MedirIdaEVolta(
      state, [&] { return benchpinvex::Pinvex().PP_Display(MENSAGEM.c_str()); }, benchpinvex::TamQuadro(38),
      1 + benchpinvex::TamQuadro(9));
}

BENCHMARK(BM_GetInfo)->ArgName("tempo_de_linha")->Arg(1)->Arg(0)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Display)->ArgName("tempo_de_linha")->Arg(1)->Arg(0)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  g_pAmbiente.reset();  // closed while the library is still loaded
  benchmark::Shutdown();
  return 0;
}
