// A whole card reading that meets out-of-date tables, through the exports, against the virtual PIN pad at
// the wire timing of 19200 baud: PP_StartGetCard, polls of PP_GetCard until the card (the library loads
// 40 records for each of networks 01 to 07 from the table source, then resumes the reading by itself).
//
//   bench_pinvex_leitura_tabelas [repeticoes]
//
// Reports, for the per-network loading (17 passes) and for the all-at-once loading, the median of the
// measured time, the wire time of the bytes that the PIN pad sends (ACKs and responses: what the virtual
// PIN pad paces), the wire time of the host's frames (which go into the pseudo-terminal at once, while on
// a real line they would take their time too), and the overhead: measured minus the PIN pad's wire time,
// which is what the library, the table source, the pseudo-terminal and the PIN pad's own handling add.
// The share is the overhead against the time the reading would take on a real line (both directions'
// wire time plus the overhead). The same readings without the wire timing show the whole cost of the
// library, the table source, the pseudo-terminal and the PIN pad's handling, with no wire to wait for.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pinpad_bench.h"
#include "plataforma/relogio.h"

namespace {

constexpr int PORTA = 6;
constexpr int REGISTROS_POR_REDE = 40;
constexpr int PRIMEIRA_REDE = 1;
constexpr int ULTIMA_REDE = 7;
constexpr std::size_t TAM_REGISTRO = 60;
constexpr int MAX_POR_TABELA = 99;
// A card reading's answer of the usual size (342 characters and no acquirer data).
const std::string CARTAO = "00" + std::string(340, 'c');

std::string Tres(std::size_t i) {
  char ac[12];
  std::snprintf(ac, sizeof ac, "%03zu", i);
  return ac;
}

std::string Dois(int i) {
  char ac[12];
  std::snprintf(ac, sizeof ac, "%02d", i);
  return ac;
}

// The table file: 40 records of 60 characters for each network, spread over tables 1 to 3 (99 at most each).
std::vector<std::string> EscreverTabelas(const std::filesystem::path& arquivo) {
  std::vector<std::string> vsRegistros;
  std::ofstream saida(arquivo);
  int iNaTabela = 0;
  int iTabela = 1;
  for (int iRede = PRIMEIRA_REDE; iRede <= ULTIMA_REDE; ++iRede)
    for (int i = 0; i < REGISTROS_POR_REDE; ++i) {
      if (iNaTabela == MAX_POR_TABELA) {
        ++iTabela;
        iNaTabela = 0;
      }
      const char cTipo = static_cast<char>('0' + iTabela);
      std::string sRegistro = Tres(TAM_REGISTRO) + cTipo + Dois(iRede);
      sRegistro += std::string(TAM_REGISTRO - sRegistro.size(), static_cast<char>('A' + i % 26));
      saida << iTabela << ' ' << sRegistro << '\n';
      vsRegistros.push_back(sRegistro);
      ++iNaTabela;
    }
  return vsRegistros;
}

struct Medida {
  double dMedidoMs = 0;
  double dFioPinpadMs = 0;
  double dFioHostMs = 0;
};

// Bytes the PIN pad sends for each frame that it got: ACK and the response (status 20 alone: 6 characters;
// status 0: mnemonic, status, length and data). Its tables are always older than the load's timestamp, so
// each "TLI" answers 20.
std::size_t BytesDoPinpad(const std::string& sPayload, std::size_t iTamCartao, bool bPrimeiroGcr) {
  const std::string sMnemonico = sPayload.substr(0, 3);
  std::size_t iResposta = 9;
  if (sMnemonico == "TLI" || (sMnemonico == "GCR" && bPrimeiroGcr)) iResposta = 6;  // tables out of date: 020
  if (sMnemonico == "GCR" && !bPrimeiroGcr) iResposta = 9 + iTamCartao;
  return 1 + benchpinvex::TamQuadro(iResposta);
}

}  // namespace

int main(int argc, char** argv) {
  const int iRepeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const auto pasta = std::filesystem::temp_directory_path() / ("pinvex-bench-tabelas-" + std::to_string(plataforma::IdProcesso()));
  std::filesystem::create_directories(pasta);
  const auto vsRegistros = EscreverTabelas(pasta / "tabelas.txt");
  std::ofstream(pasta / "Pinvex.ini") << "[TEF01]\r\nLibs=FonteTabelas.dll\r\n";
  setenv("WINDIR", pasta.c_str(), 1);
  setenv("FONTE_TABELAS", (pasta / "tabelas.txt").c_str(), 1);

  const auto& pinvex = benchpinvex::Pinvex();
  std::printf("%zu registros (%d por rede, redes %02d a %02d), registros de %zu caracteres, %d repetições\n",
              vsRegistros.size(), REGISTROS_POR_REDE, PRIMEIRA_REDE, ULTIMA_REDE, TAM_REGISTRO, iRepeticoes);
  for (const bool bTempoDeLinha : {true, false})
  for (const char* pcFabricante : {"VIRTUAL PINPAD", "VERIFONE"}) {
    benchpinvex::PinpadNaPorta pinpad(PORTA, bTempoDeLinha);
    std::string sInformacao(pcFabricante);
    sInformacao.resize(100, ' ');
    pinpad->DefinirResposta("GIN", {0, sInformacao, 0});
    if (pinvex.PP_Open(Dois(PORTA).c_str()) != 0) return 1;
    char acInfo[128];
    if (pinvex.PP_GetInfo("00", acInfo) != 0) return 1;

    std::vector<Medida> vMedidas;
    for (int iRep = 0; iRep < iRepeticoes; ++iRep) {
      // A new timestamp each time, so that the PIN pad's tables are always out of date.
      const std::string sTimestamp = "26121415" + Dois(iRep);
      const std::string sEntrada = std::string("01") + "99" + "000000001234" + "261214" + "153000" + sTimestamp + "00";
      pinpad->LimparRegistro();
      // The first reading is answered 20 (tables out of date) by hand; the resumed one reads the card.
      pinpad->DefinirResposta("GCR", {0, CARTAO, 0});
      pinpad->SemRespostaNosProximos(1);
      std::vector<char> acCartao(2048, '\0');
      char acNotificacao[32];
      const auto inicio = std::chrono::steady_clock::now();
      int iRet = pinvex.PP_StartGetCard(1, sEntrada.c_str());
      if (iRet == 0) {
        pinpad->EnviarQuadro("GCR020");
        while ((iRet = pinvex.PP_GetCard(acCartao.data(), 0, acNotificacao)) == 1)
          std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      const auto fim = std::chrono::steady_clock::now();
      if (iRet != 0) {
        std::fprintf(stderr, "a leitura deu %d\n", iRet);
        return 1;
      }
      Medida m;
      m.dMedidoMs = std::chrono::duration<double, std::milli>(fim - inicio).count();
      const std::size_t iTamCartao = std::strlen(acCartao.data());
      std::size_t iBytesPinpad = 0;
      std::size_t iBytesHost = 0;
      bool bPrimeiroGcr = true;
      for (const auto& r : pinpad->Recebidos()) {
        if (!r.bQuadro) continue;
        iBytesHost += benchpinvex::TamQuadro(r.sPayload.size());
        iBytesPinpad += BytesDoPinpad(r.sPayload, iTamCartao, bPrimeiroGcr);
        if (r.sPayload.substr(0, 3) == "GCR") bPrimeiroGcr = false;
      }
      m.dFioPinpadMs = benchpinvex::TempoDeFioMs(iBytesPinpad);
      m.dFioHostMs = benchpinvex::TempoDeFioMs(iBytesHost);
      vMedidas.push_back(m);
    }
    pinvex.PP_Close("                                ");
    std::sort(vMedidas.begin(), vMedidas.end(), [](auto& a, auto& b) { return a.dMedidoMs < b.dMedidoMs; });
    const Medida& m = vMedidas[vMedidas.size() / 2];
    // Without the wire timing nothing of the measured time is wire.
    const double dSobrecarga = m.dMedidoMs - (bTempoDeLinha ? m.dFioPinpadMs : 0.0);
    const double dLinhaReal = m.dFioPinpadMs + m.dFioHostMs + dSobrecarga;
    std::printf("%-16s %-11s medido %8.1f ms  fio PIN pad %8.1f ms  fio host %8.1f ms  sobrecarga %7.1f ms "
                "(%.2f%% do total numa linha real de %.1f ms)\n",
                bTempoDeLinha ? "tempo de linha" : "sem tempo", std::string(pcFabricante) == "VERIFONE" ? "de uma vez" : "por rede", m.dMedidoMs, m.dFioPinpadMs,
                m.dFioHostMs, dSobrecarga, 100.0 * dSobrecarga / dLinhaReal, dLinhaReal);
  }
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
  return 0;
}
