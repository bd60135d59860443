// The virtual PIN pad facing a broken host: command records of any bytes, one after another on one device
// (so that table loads and suspended card readings carry over), and scenario files of any text.
//
// Input: byte 0 even: command payloads separated by 0xFF, each led by one byte that picks a known mnemonic
// (below 22) or leaves the payload as it is; byte 0 odd: the rest is a scenario file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ferramentas/PinpadVirtual/aparelho.h"
#include "ferramentas/PinpadVirtual/cenario.h"
#include "ferramentas/PinpadVirtual/protocolo.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using namespace pinpadvirtual;

constexpr std::array<std::string_view, 22> kMnemonicos = {
    "OPN", "CLO", "DSP", "DEX", "GIN", "ENB", "GDU", "CNG", "DWK", "CHP", "TLI",
    "TLR", "TLE", "GTS", "FNC", "GKY", "GPN", "GCR", "RMC", "GOC", "CKE", "GEN",
};

bool TresDigitos(std::string_view s) {
  return s.size() == 3 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9' && s[2] >= '0' && s[2] <= '9';
}

// The blocks read back into the text they came from.
std::string Blocos(const std::vector<std::string>& vsBlocos) {
  std::string s;
  for (const auto& sBloco : vsBlocos) {
    char acTam[8];
    std::snprintf(acTam, sizeof acTam, "%03zu", sBloco.size());
    s += acTam;
    s += sBloco;
  }
  return s;
}

// What the device does with a good frame's payload, up to the response it queues: unknown or malformed
// mnemonics get "ERR010", blocks that do not add up status 11, the rest the device's own answer. The
// response always reads back as the host reads it: the mnemonic, three digits of status and, with status
// 0, three digits of length that match the data, within a payload the link takes.
void Comando(Aparelho& aparelho, const Pessoa& pessoa, const std::string& sPayload) {
  const std::string sMnemonico = sPayload.substr(0, 3);
  std::string sResposta;
  if (!MnemonicoValido(sMnemonico) || !Aparelho::Conhece(sMnemonico)) {
    sResposta = std::string(kRespostaComandoDesconhecido);
  } else {
    const std::string_view sResto = std::string_view(sPayload).substr(3);
    const auto vsBlocos = LerBlocos(sResto);
    if (vsBlocos) TEF_FUZZ_VERIFICA(Blocos(*vsBlocos) == sResto, "blocks do not read back into the record");
    RespostaAparelho stResposta{kStatusParametroInvalido, {}, true};
    if (vsBlocos) stResposta = aparelho.Responder(sMnemonico, *vsBlocos, pessoa);
    TEF_FUZZ_VERIFICA(stResposta.iStatus >= 0 && stResposta.iStatus <= 999, "status out of three digits");
    TEF_FUZZ_VERIFICA(stResposta.iStatus == kStatusOk || stResposta.sDados.empty(), "data with an error status");
    TEF_FUZZ_VERIFICA(stResposta.sDados.size() <= kMaxDados, "response data longer than three digits say");
    sResposta = MontarResposta(sMnemonico, stResposta.iStatus, stResposta.sDados);
    TEF_FUZZ_VERIFICA(sResposta.compare(0, 3, sMnemonico) == 0, "response of another mnemonic");
  }
  TEF_FUZZ_VERIFICA(sResposta.size() >= 6 && sResposta.size() <= kMaxPayload && TresDigitos(sResposta.substr(3, 3)),
                    "response without its status");
  if (sResposta.substr(3, 3) == "000")
    TEF_FUZZ_VERIFICA(sResposta.size() >= 9 && TresDigitos(sResposta.substr(6, 3)) &&
                          std::stoul(sResposta.substr(6, 3)) == sResposta.size() - 9,
                      "length field does not match the data");
  else
    TEF_FUZZ_VERIFICA(sResposta.size() == 6, "an error response carries more than its status");
}

void Comandos(const std::uint8_t* pDados, std::size_t iTam) {
  Aparelho aparelho;
  const Pessoa pessoa;
  const std::uint8_t* p = pDados;
  const std::uint8_t* pFim = pDados + iTam;
  while (p < pFim) {
    const std::uint8_t* pSeparador = std::find(p, pFim, 0xFF);
    std::string sPayload(p, pSeparador);
    p = pSeparador == pFim ? pFim : pSeparador + 1;
    if (!sPayload.empty() && static_cast<std::uint8_t>(sPayload[0]) < kMnemonicos.size())
      sPayload.replace(0, 1, kMnemonicos[static_cast<std::uint8_t>(sPayload[0])]);
    // A payload is at most what the link carries; the frame reader drops longer ones before this.
    if (sPayload.size() > kMaxPayload) sPayload.resize(kMaxPayload);
    Comando(aparelho, pessoa, sPayload);
  }
}

// A scenario either reads or is refused with the line that broke it.
void LerCenarioFuzz(const std::uint8_t* pDados, std::size_t iTam) {
  std::istringstream entrada(std::string(pDados, pDados + iTam));
  try {
    const pinpadvirtual::Cenario cenario = LerCenario(entrada, "fuzz.cenario");
    for (const auto& [sMnemonico, regra] : cenario.mRegras) {
      TEF_FUZZ_VERIFICA(MnemonicoValido(sMnemonico), "rule for a malformed mnemonic");
      if (regra.sDados) TEF_FUZZ_VERIFICA(regra.sDados->size() <= kMaxDados, "rule data longer than three digits say");
    }
  } catch (const std::runtime_error& erro) {
    TEF_FUZZ_VERIFICA(std::string_view(erro.what()).rfind("fuzz.cenario:", 0) == 0, "refusal without its line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  if (pDados[0] % 2 == 0)
    Comandos(pDados + 1, iTam - 1);
  else
    LerCenarioFuzz(pDados + 1, iTam - 1);
  return 0;
}
