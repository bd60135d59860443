// Trace lines per second with a flush after every line: CPrintDeb against spdlog's basic file sink with
// flush_on(trace), both single-threaded (CPrintDeb takes no lock, so the spdlog logger is the _st one),
// both writing a timestamp with milliseconds, the process and thread and one formatted text.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>

#include "Comum/CPrintDeb.h"
#include "plataforma/relogio.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per benchmark, removed with everything in it at the end.
class PastaTemporaria {
 public:
  explicit PastaTemporaria(const char* pcNome)
      : m_caminho(fs::temp_directory_path() /
                  (std::string("bench_comum_") + pcNome + "_" + std::to_string(plataforma::IdProcesso()))) {
    fs::remove_all(m_caminho);
    fs::create_directories(m_caminho);
  }
  ~PastaTemporaria() { fs::remove_all(m_caminho); }
  std::string Texto() const { return m_caminho.string(); }

 private:
  fs::path m_caminho;
};

void CPrintDebPrint(benchmark::State& state, bool bTextoPlano) {
  PastaTemporaria pasta(bTextoPlano ? "cprintdeb" : "cprintdeb_embaralhado");
  CPrintDeb trace("bench");
  trace.Inicializa(5, pasta.Texto(), 30, bTextoPlano);
  int i = 0;
  for (auto _ : state) trace.Print(1, "CTessaly::PP_GetCard linha %d resultado=%d texto=%s", ++i, 0, "sem cartao");
  state.SetItemsProcessed(state.iterations());
}

void BM_CPrintDeb_Print(benchmark::State& state) { CPrintDebPrint(state, true); }
void BM_CPrintDeb_PrintEmbaralhado(benchmark::State& state) { CPrintDebPrint(state, false); }

void BM_CPrintDeb_StackTrace(benchmark::State& state) {
  PastaTemporaria pasta("stacktrace");
  CPrintDeb trace("bench");
  trace.Inicializa(8, pasta.Texto(), 30, true);
  const std::string sFluxo = "Fluxo Y:\\Fontes\\DLL\\Tessaly\\CTessaly:1234:CTessaly::PP_GetCard ";
  for (auto _ : state) trace.StackTrace(8, sFluxo);
  state.SetItemsProcessed(state.iterations());
}

void BM_Spdlog_BasicFileSink(benchmark::State& state) {
  PastaTemporaria pasta("spdlog");
  auto logger = spdlog::basic_logger_st("bench", pasta.Texto() + "/bench.log", true);
  logger->set_pattern("%d/%m/%Y %H:%M:%S:%e  %P %t %v");
  logger->flush_on(spdlog::level::trace);
  int i = 0;
  for (auto _ : state) logger->info("CTessaly::PP_GetCard linha {} resultado={} texto={}", ++i, 0, "sem cartao");
  state.SetItemsProcessed(state.iterations());
  spdlog::drop("bench");
}

BENCHMARK(BM_CPrintDeb_Print);
BENCHMARK(BM_CPrintDeb_PrintEmbaralhado);
BENCHMARK(BM_CPrintDeb_StackTrace);
BENCHMARK(BM_Spdlog_BasicFileSink);

}  // namespace

BENCHMARK_MAIN();
