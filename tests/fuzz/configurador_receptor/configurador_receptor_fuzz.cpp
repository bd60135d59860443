// The receiver of the payment host's reply over any pieces and arrival times: a reply handed over is a
// piece of what arrived, handed over once until the next request; and a whole reply, cut anywhere and sent
// within the two seconds, is handed over once and whole.
//
// Input: byte 0 picks the mode.
//   even  the rest is a list of arrivals: each a delay in milliseconds, a piece, and now and then the
//         connection closed or a new request sent
//   odd   the rest is a reply body (type 1 or 99 by the next byte) and the lengths to cut it at
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "configurador/QuadroTef.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

void Chegadas(FuzzedDataProvider& dados) {
  ReceptorResposta receptor;
  std::uint32_t iAgoraMs = dados.ConsumeIntegral<std::uint32_t>();
  // What arrived since the buffer last started afresh: a reply can only be made of those bytes.
  std::string sRecebido;
  std::uint32_t iUltimaMs = iAgoraMs;
  bool bPrimeira = true;
  bool bTratada = false;
  // A reply handed over, on an arrival or when the connection closes.
  auto confere = [&](const RespostaRecebida& resposta) {
    TEF_FUZZ_VERIFICA(!bTratada, "a second reply handed over before a new request");
    bTratada = true;
    const std::string sTipo = resposta.iTipo == 0 ? "" : std::to_string(10000 + resposta.iTipo).substr(1);
    TEF_FUZZ_VERIFICA(resposta.iTipo >= 0 && resposta.iTipo <= 9999, "a type out of four digits");
    TEF_FUZZ_VERIFICA(sRecebido.find(resposta.sCorpo) != std::string::npos, "a body that did not arrive");
    if (!sTipo.empty()) {
      TEF_FUZZ_VERIFICA(sRecebido.find(sTipo + resposta.sCorpo) != std::string::npos,
                        "a type that did not arrive in front of its body");
    }
    if (resposta.iTipo != kTipoConfiguracao && resposta.iTipo != kTipoErroHost) {
      TEF_FUZZ_VERIFICA(resposta.sCorpo.empty(), "a body handed over with a type that is refused");
    }
  };
  while (dados.remaining_bytes() > 0) {
    const std::uint8_t iEvento = dados.ConsumeIntegral<std::uint8_t>();
    if (iEvento == 0) {
      if (const auto resposta = receptor.Encerra()) confere(*resposta);
      sRecebido.clear();
      bPrimeira = true;
      continue;
    }
    if (iEvento == 1) {
      receptor.Rearma();
      sRecebido.clear();
      bTratada = false;
      continue;
    }
    // Mostly short delays, now and then one of two seconds or more, and the tick count wrapping.
    iAgoraMs += iEvento < 200 ? iEvento * 10u : dados.ConsumeIntegral<std::uint32_t>();
    const std::string sPedaco = dados.ConsumeRandomLengthString(64);
    if (bPrimeira || static_cast<std::uint32_t>(iAgoraMs - iUltimaMs) >= ReceptorResposta::kIntervaloRecomecoMs)
      sRecebido.clear();
    sRecebido += sPedaco;
    bPrimeira = false;
    iUltimaMs = iAgoraMs;
    if (const auto resposta = receptor.Recebe(sPedaco, iAgoraMs)) confere(*resposta);
  }
}

void RespostaEmPedacos(FuzzedDataProvider& dados) {
  const bool bErroHost = dados.ConsumeBool();
  std::string sResposta;
  if (bErroHost) {
    const std::string sTexto = dados.ConsumeRandomLengthString(200);
    sResposta = "0099" + std::to_string(10000 + sTexto.size()).substr(1) + sTexto;
  } else {
    // A type 1 message of one field: a count of 1, its body length, and the field.
    const std::string sValor = dados.ConsumeRandomLengthString(300);
    const std::string sCampo = "0006" + std::to_string(1000000 + sValor.size()).substr(1) + sValor;
    sResposta = "0001" "0001" + std::to_string(1000000 + sCampo.size()).substr(1) + sCampo;
  }
  ReceptorResposta receptor;
  std::uint32_t iAgoraMs = dados.ConsumeIntegral<std::uint32_t>();
  std::size_t iPos = 0;
  int iEntregas = 0;
  while (iPos < sResposta.size()) {
    const std::size_t iPedaco = std::min(sResposta.size() - iPos, 1 + dados.ConsumeIntegral<std::size_t>() % 40);
    iAgoraMs += dados.ConsumeIntegralInRange<std::uint32_t>(0, ReceptorResposta::kIntervaloRecomecoMs - 1);
    const auto resposta = receptor.Recebe(std::string_view(sResposta).substr(iPos, iPedaco), iAgoraMs);
    iPos += iPedaco;
    if (!resposta) continue;
    ++iEntregas;
    TEF_FUZZ_VERIFICA(iPos == sResposta.size(), "a reply handed over before its last byte");
    TEF_FUZZ_VERIFICA(resposta->iTipo == (bErroHost ? kTipoErroHost : kTipoConfiguracao), "the reply's type changed");
    TEF_FUZZ_VERIFICA(resposta->sCorpo == sResposta.substr(4), "the reply's body changed");
  }
  TEF_FUZZ_VERIFICA(iEntregas == 1, "a whole reply not handed over once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  FuzzedDataProvider dados(pDados + 1, iTam - 1);
  if (pDados[0] % 2 == 0) {
    Chegadas(dados);
  } else {
    RespostaEmPedacos(dados);
  }
  return 0;
}
