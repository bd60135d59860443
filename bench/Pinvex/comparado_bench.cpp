// The same measures on every build of Pinvex, so that the Windows build under wine64 and the Linux build
// can be put side by side (bench/Pinvex/comparar_windows.sh runs both):
//   - PP_Display, call to return, against the virtual PIN pad without wire timing: median and 90th
//     percentile of N calls;
//   - processor time of the whole process while the library is open and idle for S seconds (an upper
//     bound of the library's own: the process's other threads sleep too, and under Wine its own threads
//     count).
// On Windows the virtual PIN pad is the Linux program behind the control line (PINPAD_VIRTUAL_CONTROLE),
// so each PIN pad sits in another process there; on Linux it runs in this one.
//
//   bench_pinvex_comparado [chamadas] [segundos]     (500 and 10 by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pinpad_bench.h"
#include "plataforma/relogio.h"

namespace {

constexpr int kPorta = 11;
const std::string MENSAGEM = "VENDA DEMO      TOTAL R$ 12,34  ";
const std::string MENSAGEM_FECHAMENTO(32, ' ');

double Percentil(std::vector<double> vd, double dFracao) {
  std::sort(vd.begin(), vd.end());
  return vd[static_cast<std::size_t>(dFracao * static_cast<double>(vd.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int iChamadas = argc > 1 ? std::atoi(argv[1]) : 500;
  const unsigned iSegundos = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 10;
  if (iChamadas < 1 || iSegundos < 1) {
    std::fprintf(stderr, "uso: bench_pinvex_comparado [chamadas] [segundos]\n");
    return 2;
  }
  try {
    benchpinvex::PinpadNaPorta pinpad(kPorta, false);
    pinpad->DefinirResposta("DSP", {0, "", 0});
    const auto& pinvex = benchpinvex::Pinvex();
    if (pinvex.PP_Open(std::to_string(kPorta).c_str()) != 0) {
      std::fprintf(stderr, "PP_Open falhou\n");
      return 1;
    }
    std::vector<double> vdMs;
    for (int i = 0; i < iChamadas; ++i) {
      const auto tInicio = std::chrono::steady_clock::now();
      const int iRet = pinvex.PP_Display(MENSAGEM.c_str());
      const auto tFim = std::chrono::steady_clock::now();
      if (iRet != 0) {
        std::fprintf(stderr, "PP_Display deu %d\n", iRet);
        return 1;
      }
      vdMs.push_back(std::chrono::duration<double, std::milli>(tFim - tInicio).count());
    }
    std::printf("PP_Display, ida e volta (%d chamadas): mediana %.3f ms, p90 %.3f ms\n", iChamadas,
                Percentil(vdMs, 0.5), Percentil(vdMs, 0.9));

    // The marks let a script outside read the processor time of the processes that run this one (Wine's).
    std::printf("ocioso: inicio\n");
    std::fflush(stdout);
    const std::uint64_t iAntesUs = plataforma::TempoDeProcessadorUs();
    plataforma::Dormir(iSegundos * 1000);
    const double dMs = static_cast<double>(plataforma::TempoDeProcessadorUs() - iAntesUs) / 1000.0;
    std::printf("ocioso: fim\n");
    std::fflush(stdout);
    plataforma::Dormir(1000);  // time for the reader outside to take its second reading
    std::printf("Pinvex aberto e ocioso, processo inteiro: %.3f ms de processador em %u s = %.4f%% de um núcleo\n",
                dMs, iSegundos, dMs / (iSegundos * 1000.0) * 100.0);
    pinvex.PP_Close(MENSAGEM_FECHAMENTO.c_str());
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "%s\n", erro.what());
    return 1;
  }
  return 0;
}
