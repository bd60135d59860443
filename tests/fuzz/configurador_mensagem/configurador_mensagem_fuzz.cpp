// The TEF message codec over any bytes: decoding never reads past the buffer, what is decoded encodes to a
// canonical form that decodes to itself, and any message built through the setters decodes back from its
// encoding as it was.
//
// Input: byte 0 picks the mode.
//   even  the rest is a received message, decoded
//   odd   the rest is a list of setter calls (kind, identifiers, value), applied to a new message
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "configurador/CMensagemTef.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

std::string Codificada(const CMensagemTef& mensagem) { return mensagem.Monta().Texto(); }

// The encoding's own header: the field count and the body length that follows.
void VerificaCabecalho(std::string_view sCodificada) {
  if (sCodificada.empty()) return;
  TEF_FUZZ_VERIFICA(sCodificada.size() >= 10, "an encoding shorter than its header");
  const std::size_t iCorpo = std::stoul(std::string(sCodificada.substr(4, 6)));
  TEF_FUZZ_VERIFICA(sCodificada.size() == 10 + iCorpo, "body length does not match the body");
}

// Decodes the encoding into a new message: the same encoding comes back, and so does each simple field.
void VerificaIdaEVolta(const CMensagemTef& mensagem, const std::vector<int>& vSimples) {
  const std::string sCodificada = Codificada(mensagem);
  VerificaCabecalho(sCodificada);
  CMensagemTef lida;
  const int iPrimeiro = lida.Desmonta(sCodificada.data(), sCodificada.size());
  TEF_FUZZ_VERIFICA(Codificada(lida) == sCodificada, "decode(encode(x)) is not x");
  TEF_FUZZ_VERIFICA(sCodificada.empty() ? iPrimeiro == 0 : iPrimeiro == std::stoi(sCodificada.substr(10, 4)),
                    "the first identifier is not the first field's");
  for (const int iId : vSimples) {
    TEF_FUZZ_VERIFICA(lida.ObtemCampo(iId) == mensagem.ObtemCampo(iId), "a simple field changed");
  }
}

void Recebida(std::string_view sBytes) {
  // A copy of exactly the input's size, so that a read past its end shows.
  const std::vector<char> vcBuffer(sBytes.begin(), sBytes.end());
  CMensagemTef mensagem;
  const int iPrimeiro = mensagem.Desmonta(vcBuffer.data(), vcBuffer.size());
  TEF_FUZZ_VERIFICA(iPrimeiro >= 0 && iPrimeiro <= 9999, "first identifier out of range");
  const std::string sCodificada = Codificada(mensagem);
  TEF_FUZZ_VERIFICA(sCodificada.size() <= sBytes.size() + 10 * 1024, "decoding made up far more than it was given");
  VerificaIdaEVolta(mensagem, {});
  // A field that the reply handling reads is either absent or came from the bytes.
  for (int iId = 0; iId <= 24; ++iId) {
    const std::string sValor = mensagem.ObtemCampo(iId);
    TEF_FUZZ_VERIFICA(sValor.empty() || sBytes.find(sValor) != std::string_view::npos,
                      "a value that is not in the bytes");
  }
}

// Identifiers near the edges of the three kinds are the interesting ones.
int Identificador(FuzzedDataProvider& dados) {
  static constexpr int kBordas[] = {-1, 0, 1, 3, 20, 7999, 8000, 8999, 9000, 9999, 10000};
  if (dados.ConsumeBool()) return dados.PickValueInArray(kBordas);
  return dados.ConsumeIntegralInRange<int>(-2, 10001);
}

void Construida(FuzzedDataProvider& dados) {
  CMensagemTef mensagem;
  std::vector<int> vSimples;
  while (dados.remaining_bytes() > 0) {
    const int iOperacao = dados.ConsumeIntegralInRange<int>(0, 5);
    const int iId = Identificador(dados);
    const int iSubId = Identificador(dados);
    const int iGrupo = dados.ConsumeIntegralInRange<int>(-1, 3);
    const int iAninhado = Identificador(dados);
    const std::string sValor = dados.ConsumeRandomLengthString(40);
    bool bAceito = false;
    switch (iOperacao) {
      case 0:
        bAceito = mensagem.DefineCampo(iId, sValor);
        TEF_FUZZ_VERIFICA(bAceito == (iId >= 0 && iId <= 7999), "a simple field's identifier judged wrong");
        if (bAceito) {
          vSimples.push_back(iId);
          TEF_FUZZ_VERIFICA(mensagem.ObtemCampo(iId) == sValor, "a field set is not the field read");
        }
        break;
      case 1:
        bAceito = mensagem.DefineItem(iId, iSubId, sValor);
        TEF_FUZZ_VERIFICA(!bAceito || (iId >= 9000 && iId <= 9999), "a table item under another kind");
        break;
      case 2:
        bAceito = mensagem.DefineItem(iId, iGrupo, iSubId, sValor);
        TEF_FUZZ_VERIFICA(!bAceito || (iId >= 9000 && iId <= 9999 && iGrupo >= 0), "a table item misplaced");
        break;
      case 3:
        bAceito = mensagem.DefineCampoAninhado(iAninhado, iId, sValor);
        TEF_FUZZ_VERIFICA(!bAceito || (iAninhado >= 8000 && iAninhado <= 8999), "a nested field under another kind");
        break;
      case 4:
        mensagem.DefineItemAninhado(iAninhado, iId, iGrupo, iSubId, sValor);
        break;
      default:
        mensagem.DefineItemAninhado(iAninhado, iId, iSubId, sValor);
        break;
    }
  }
  VerificaIdaEVolta(mensagem, vSimples);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  if (pDados[0] % 2 == 0) {
    Recebida(std::string_view(reinterpret_cast<const char*>(pDados) + 1, iTam - 1));
  } else {
    FuzzedDataProvider dados(pDados + 1, iTam - 1);
    Construida(dados);
  }
  return 0;
}
