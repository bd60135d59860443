// What the PIN pad object adds to a Pinvex call, per operation: the object over a Pinvex that answers at
// once, against the same Pinvex function called directly, with a trace object (CPrintDeb writing its
// files) at level 8, at level 0, with none, and with one that only formats its lines (the object's own
// share, without the files' writes). A PIN pad exchange takes tens of milliseconds on the wire;
// the goal is that the object stays under 5 microseconds a call with the trace at level 8.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Comum/CPrintDeb.h"
#include "DLL/Tessaly/CTessaly.h"
#include "plataforma/biblioteca.h"
#include "plataforma/relogio.h"
#include "tests/Tessaly/trace_que_so_formata.h"

namespace {

enum class Trace { Nenhum, Nivel0, Nivel8, SoFormata };

// One object over the instant Pinvex, with the trace asked for (files in a folder of their own).
struct Ambiente {
  explicit Ambiente(Trace eTrace) {
    std::string sErro;
    pBiblioteca = plataforma::BibliotecaDinamica::Carregar(PINVEX_INSTANTANEO, sErro);
    pRetornoLeitura = reinterpret_cast<void (*)(int)>(pBiblioteca->Funcao("PinvexInstantaneo_RetornoLeitura"));
    pObjeto = std::make_unique<tessaly::CTessaly>(PINVEX_INSTANTANEO);
    pasta = std::filesystem::temp_directory_path() / ("tessaly-bench-" + std::to_string(plataforma::IdProcesso()));
    std::filesystem::create_directories(pasta);
    trace = std::make_unique<CPrintDeb>("bench");
    trace->Inicializa(eTrace == Trace::Nivel8 ? 8 : 0, pasta.string(), 1, true);
    VPrintDeb* pTrace = eTrace == Trace::Nenhum ? nullptr : eTrace == Trace::SoFormata ? static_cast<VPrintDeb*>(&soFormata)
                                                                                      : trace.get();
    pObjeto->Configura("", pTrace, nullptr, 0);
  }
  ~Ambiente() {
    pObjeto.reset();
    trace->Fecha();
    std::error_code erro;
    std::filesystem::remove_all(pasta, erro);
  }
  std::unique_ptr<plataforma::BibliotecaDinamica> pBiblioteca;
  void (*pRetornoLeitura)(int) = nullptr;
  std::filesystem::path pasta;
  std::unique_ptr<CPrintDeb> trace;
  TraceQueSoFormata soFormata;
  std::unique_ptr<tessaly::CTessaly> pObjeto;
};

Trace TraceDoArgumento(const benchmark::State& state) { return static_cast<Trace>(state.range(0)); }

void Rotular(benchmark::State& state) {
  static const char* const NOMES[] = {"sem trace", "trace nivel 0", "trace nivel 8", "trace so formata"};
  state.SetLabel(NOMES[state.range(0)]);
}

// Two texts in turn, so that no call is the repeated text that never reaches the PIN pad.
const char* const TEXTOS[] = {"VENDA           R$ 12,34        ", "VENDA           R$ 12,35        "};

void BM_DisplayDireto(benchmark::State& state) {
  Ambiente a(Trace::Nenhum);
  auto pDisplay = reinterpret_cast<decltype(&PP_Display)>(a.pBiblioteca->Funcao("PP_Display"));
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pDisplay(TEXTOS[++i & 1]));
}
BENCHMARK(BM_DisplayDireto);

void BM_Display(benchmark::State& state) {
  Ambiente a(TraceDoArgumento(state));
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(a.pObjeto->PP_Display(TEXTOS[++i & 1]));
  Rotular(state);
}
BENCHMARK(BM_Display)->DenseRange(0, 3);

void BM_AbortDireto(benchmark::State& state) {
  Ambiente a(Trace::Nenhum);
  auto pAbort = reinterpret_cast<decltype(&PP_Abort)>(a.pBiblioteca->Funcao("PP_Abort"));
  for (auto _ : state) benchmark::DoNotOptimize(pAbort());
}
BENCHMARK(BM_AbortDireto);

void BM_Abort(benchmark::State& state) {
  Ambiente a(TraceDoArgumento(state));
  for (auto _ : state) benchmark::DoNotOptimize(a.pObjeto->PP_Abort());
  Rotular(state);
}
BENCHMARK(BM_Abort)->DenseRange(0, 3);

// The poll of a card reading that is still waiting for the card: the call a host makes most often.
void BM_GetCardDireto(benchmark::State& state) {
  Ambiente a(Trace::Nenhum);
  a.pRetornoLeitura(static_cast<int>(state.range(1)));
  auto pGetCard = reinterpret_cast<decltype(&PP_GetCard)>(a.pBiblioteca->Funcao("PP_GetCard"));
  static char acSaida[4096];
  char acAviso[33];
  for (auto _ : state) benchmark::DoNotOptimize(pGetCard(acSaida, 0, acAviso));
}
BENCHMARK(BM_GetCardDireto)->Args({0, 1})->Args({0, 0});

// range(1): 1 the reading goes on; 0 a chip card is read (the answer cut into 24 fields, masked in the trace).
void BM_GetCard(benchmark::State& state) {
  Ambiente a(TraceDoArgumento(state));
  a.pRetornoLeitura(static_cast<int>(state.range(1)));
  PP_GETCARD_PARAM stCartao;
  int iTam;
  char acDados[999];
  char acAviso[33];
  for (auto _ : state) benchmark::DoNotOptimize(a.pObjeto->PP_GetCard(&stCartao, &iTam, acDados, 0, acAviso));
  Rotular(state);
}
BENCHMARK(BM_GetCard)->ArgsProduct({{0, 1, 2, 3}, {1, 0}});

void BM_GetInfo(benchmark::State& state) {
  Ambiente a(TraceDoArgumento(state));
  PP_GETINFO_PARAM stInfo;
  for (auto _ : state) benchmark::DoNotOptimize(a.pObjeto->PP_GetInfo("00", &stInfo));
  Rotular(state);
}
BENCHMARK(BM_GetInfo)->DenseRange(0, 3);

void BM_MsgErro(benchmark::State& state) {
  Ambiente a(TraceDoArgumento(state));
  std::string sPinpad, sCheckOut;
  for (auto _ : state) benchmark::DoNotOptimize(a.pObjeto->MsgErro(85, sPinpad, sCheckOut));
  Rotular(state);
}
BENCHMARK(BM_MsgErro)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
