// Processor time of an open, idle library: PP_Open against the virtual PIN pad, then nothing for a while.
// The library's I/O thread is told apart from the PIN pad's threads as the thread that PP_Open started,
// and its time on the processor is read from /proc/self/task/<tid>/schedstat (nanoseconds). For
// comparison, a thread that waits the way a 1 ms sleep-polling loop does (read at once, sleep 1 ms) is
// measured for the same time on a second port.
//
//   bench_pinvex_ocioso [segundos]     (10 by default)
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "pinpad_bench.h"
#include "plataforma/relogio.h"
#include "plataforma/serial.h"

namespace {

std::set<std::string> Threads() {
  std::set<std::string> ssIds;
  for (const auto& entrada : std::filesystem::directory_iterator("/proc/self/task"))
    ssIds.insert(entrada.path().filename().string());
  return ssIds;
}

// Nanoseconds that the thread spent on a processor.
unsigned long long TempoNoProcessadorNs(const std::string& sThread) {
  std::ifstream arquivo("/proc/self/task/" + sThread + "/schedstat");
  unsigned long long iNs = 0;
  arquivo >> iNs;
  return iNs;
}

struct Medida {
  double dMs;
  double dPorcento;
};

Medida Medir(const std::string& sThread, unsigned iSegundos) {
  const auto iAntes = TempoNoProcessadorNs(sThread);
  plataforma::Dormir(iSegundos * 1000);
  const double dMs = static_cast<double>(TempoNoProcessadorNs(sThread) - iAntes) / 1e6;
  return {dMs, dMs / (iSegundos * 1000.0) * 100.0};
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned iSegundos = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 10;

  benchpinvex::PinpadNaPorta pinpad(3, false);
  const auto& pinvex = benchpinvex::Pinvex();
  const auto ssAntes = Threads();
  if (pinvex.PP_Open("03") != 0) {
    std::fprintf(stderr, "PP_Open falhou\n");
    return 1;
  }
  std::set<std::string> ssNovas;
  for (const auto& s : Threads())
    if (!ssAntes.count(s)) ssNovas.insert(s);
  if (ssNovas.size() != 1) {
    std::fprintf(stderr, "PP_Open deveria ter começado uma thread, começou %zu\n", ssNovas.size());
    return 1;
  }
  const Medida stPinvex = Medir(*ssNovas.begin(), iSegundos);
  pinvex.PP_Close("                                ");
  std::printf("Pinvex aberto e ocioso, thread de E/S: %.3f ms de processador em %u s = %.4f%% de um núcleo\n",
              stPinvex.dMs, iSegundos, stPinvex.dPorcento);

  // The same wait done by polling every millisecond, on a port of its own.
  benchpinvex::PinpadNaPorta pinpadReferencia(2, false);
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM2", {}, iErro);
  if (!pPorta) {
    std::fprintf(stderr, "COM2 não abriu\n");
    return 1;
  }
  std::atomic<bool> bParar{false};
  std::atomic<std::uint32_t> iId{0};
  std::thread referencia([&] {
    iId = plataforma::IdThread();
    std::uint8_t cByte = 0;
    while (!bParar.load()) {
      if (pPorta->Ler(&cByte, 1) != 1) plataforma::Dormir(1);
    }
  });
  while (iId.load() == 0) plataforma::Dormir(1);
  const Medida stReferencia = Medir(std::to_string(iId.load()), iSegundos);
  bParar = true;
  referencia.join();
  std::printf("Referência, espera com sono de 1 ms: %.3f ms de processador em %u s = %.4f%% de um núcleo\n",
              stReferencia.dMs, iSegundos, stReferencia.dPorcento);
  return 0;
}
