// RVEN.INI of 1,000, 10,000 and 100,000 lines of foreign sections (ten keys and a comment each), read,
// given the installer's keys and written back, as "configurarvenini" does after its request. Once on the
// text alone (parse and lay-out) and once through the file (Windows-1252, new file, fsync, rename).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "instalador/arquivo_ini.h"
#include "instalador/configura.h"
#include "instalador/ini.h"

namespace {

namespace fs = std::filesystem;
using namespace instalador;

// About iLinhas lines: sections of a comment, a header, ten keys and an empty line.
std::string TextoEstrangeiro(std::int64_t iLinhas) {
  std::string sTexto;
  for (std::int64_t iSecao = 0; iSecao * 13 < iLinhas; ++iSecao) {
    sTexto += "; equipamento " + std::to_string(iSecao) + "\r\n[PERIFERICO " + std::to_string(iSecao) + "]\r\n";
    for (int iChave = 0; iChave < 10; ++iChave) {
      sTexto += "Chave" + std::to_string(iChave) + " = valor de configura\xE7\xE3o " + std::to_string(iSecao) + "\r\n";
    }
    sTexto += "\r\n";
  }
  return sTexto;
}

respostaAPIConfiguracao Registro() {
  respostaAPIConfiguracao stRegistro;
  stRegistro.EnderecoKpag8Ssl = "kpag8.exemplo.test";
  stRegistro.PortaKpag8Ssl = 443;
  stRegistro.SiteWeb = "https://www.exemplo.test/#loja";
  return stRegistro;
}

void TextoLidoEEscrito(benchmark::State& estado) {
  std::string sTexto = TextoEstrangeiro(estado.range(0));
  const auto stRegistro = Registro();
  for (auto _ : estado) {
    DocumentoIni documento;
    std::string sErro, sSaida;
    if (!analisaIni(sTexto, documento, sErro)) estado.SkipWithError(sErro.c_str());
    salvaDadosCom(documento, stRegistro);
    if (!textoIni(documento, sSaida, sErro)) estado.SkipWithError(sErro.c_str());
    benchmark::DoNotOptimize(sSaida.data());
  }
  estado.SetComplexityN(estado.range(0));
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * sTexto.size()));
}
BENCHMARK(TextoLidoEEscrito)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void ArquivoLidoEEscrito(benchmark::State& estado) {
  const fs::path sPasta = fs::temp_directory_path() / ("bench-ini-" + std::to_string(estado.range(0)));
  fs::create_directories(sPasta);
  const std::string sArquivo = (sPasta / "RVEN.INI").string();
  {
    std::ofstream arquivo(sArquivo, std::ios::binary | std::ios::trunc);
    arquivo << TextoEstrangeiro(estado.range(0));
  }
  const auto stRegistro = Registro();
  for (auto _ : estado) {
    DocumentoIni documento;
    if (auto erro = lerIni(sArquivo, documento)) estado.SkipWithError(erro->sTexto.c_str());
    salvaDadosCom(documento, stRegistro);
    if (auto erro = escreveIni(documento, sArquivo)) estado.SkipWithError(erro->sTexto.c_str());
  }
  estado.SetComplexityN(estado.range(0));
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * fs::file_size(sArquivo)));
  fs::remove_all(sPasta);
}
BENCHMARK(ArquivoLidoEEscrito)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
