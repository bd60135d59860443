// The security unit over any bytes: a cipher block read back under any header and key, text enciphered and
// deciphered again, hexadecimal text, card numbers masked.
//
// Input: byte 0 picks the function, bytes 1-16 the key (when the function needs one), the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Comum/Cseguranca.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

constexpr std::size_t kPosicaoTexto = 1 + Cseguranca::kTamanhoChave;

// Any block is read within its own bytes, and the plain length it reports fits the area it was given.
void Decripta(std::string_view sChave, std::string_view sBloco) {
  // An area of exactly the block's size, so that ASan sees a write past it.
  std::vector<char> saida(sBloco.size());
  int iTamSaida = -2;
  const int iRet = Cseguranca::DecriptaAes(static_cast<int>(sBloco.size()), sBloco.data(), sChave.data(),
                                           iTamSaida, saida.data());
  if (iRet == 1) {
    TEF_FUZZ_VERIFICA(iTamSaida >= 0 && static_cast<std::size_t>(iTamSaida) <= sBloco.size(),
                      "plain length out of the block");
  } else {
    TEF_FUZZ_VERIFICA(iRet == -1 && iTamSaida == 0, "refusal with a length");
  }
}

// Whatever is enciphered comes back byte for byte; an empty text's block carries nothing and is refused.
void IdaEVolta(std::string_view sChave, std::string_view sTexto) {
  std::vector<char> bloco(sTexto.size() + 20);
  int iTamBloco = 0;
  TEF_FUZZ_VERIFICA(Cseguranca::EncriptaAes(static_cast<int>(sTexto.size()), sTexto.data(), sChave.data(),
                                            iTamBloco, bloco.data()) == 1 &&
                        static_cast<std::size_t>(iTamBloco) == bloco.size(),
                    "enciphering refused");
  std::vector<char> volta(bloco.size());
  int iTamVolta = 0;
  const int iRet = Cseguranca::DecriptaAes(iTamBloco, bloco.data(), sChave.data(), iTamVolta, volta.data());
  if (sTexto.empty()) {
    TEF_FUZZ_VERIFICA(iRet == -1 && iTamVolta == 0, "empty block read back");
  } else {
    TEF_FUZZ_VERIFICA(iRet == 1 && std::string_view(volta.data(), iTamVolta) == sTexto,
                      "round trip changed the text");
  }
}

void Hexa(std::string_view sTexto) {
  const std::string sBin = Cseguranca::HexaParaBin(sTexto);
  TEF_FUZZ_VERIFICA(sBin.size() == sTexto.size() / 2, "one byte per pair");
  TEF_FUZZ_VERIFICA(Cseguranca::HexaParaBin(Cseguranca::BinParaHexa(sBin)) == sBin, "hexadecimal round trip");
}

// Whatever the text, masking leaves no more than ten digits in view (the first six and the last four of a
// card number), changes no length, and changes a byte only into its own mask; a result that counts as
// masked masks to itself.
void Mascara(std::string_view sTexto) {
  const std::string sMascarado = Cseguranca::MascaraCartao(sTexto);
  TEF_FUZZ_VERIFICA(sMascarado.size() == sTexto.size(), "masking changed the length");
  std::size_t iDigitos = 0;
  for (std::size_t i = 0; i < sTexto.size(); ++i) {
    TEF_FUZZ_VERIFICA(sMascarado[i] == sTexto[i] || sMascarado[i] == Cseguranca::MascaraCaractere(sTexto[i]),
                      "a byte changed into something other than its mask");
    if (sMascarado[i] >= '0' && sMascarado[i] <= '9') ++iDigitos;
  }
  TEF_FUZZ_VERIFICA(iDigitos <= 10, "more than ten digits left in view");
  if (Cseguranca::JaMascarado(sMascarado)) {
    TEF_FUZZ_VERIFICA(Cseguranca::MascaraCartao(sMascarado) == sMascarado, "masking twice changed the text");
  }
  TEF_FUZZ_VERIFICA(Cseguranca::MascaraTotal(sTexto).size() == sTexto.size(), "total mask changed the length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  const std::string_view sEntrada(reinterpret_cast<const char*>(pDados), iTam);
  switch (pDados[0] % 4) {
    case 0:
    case 1: {
      if (iTam < kPosicaoTexto) return 0;
      // The key is copied out, so that a read past its 16 bytes shows too.
      const std::string sChave(sEntrada.substr(1, Cseguranca::kTamanhoChave));
      const std::string_view sTexto = sEntrada.substr(kPosicaoTexto);
      if (pDados[0] % 4 == 0) {
        Decripta(sChave, sTexto);
      } else {
        IdaEVolta(sChave, sTexto);
      }
      break;
    }
    case 2:
      Hexa(sEntrada.substr(1));
      break;
    default:
      Mascara(sEntrada.substr(1));
      break;
  }
  return 0;
}
