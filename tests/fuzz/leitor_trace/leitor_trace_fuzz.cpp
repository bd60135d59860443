// The trace reader over any bytes: a file is read as an enciphered Pinvex trace or a scrambled CPrintDeb
// trace, or refused with its reason; and any text written as the writers write it reads back byte for byte.
//
// Input: byte 0 picks the mode.
//   0  the rest is a trace file, read as each kind and automatically
//   1  the rest is text, enciphered in pieces of 1 to 6 bytes (the lengths taken from the text's own
//      bytes) and read back
//   2  the rest is text after a time stamp, scrambled and read back
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Comum/MascaraTrace.h"
#include "DLL/Pinvex/BlocoTrace.h"
#include "ferramentas/LeitorTrace/LeitorTrace.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using leitortrace::Leitura;
using leitortrace::TipoTrace;

void Arquivo(std::string_view sConteudo) {
  const Leitura pinvex = leitortrace::LerTracePinvex(sConteudo);
  if (pinvex.bOk) {
    const std::size_t iBlocos = sConteudo.size() / pinvex::TAM_BLOCO_TRACE;
    TEF_FUZZ_VERIFICA(sConteudo.size() % pinvex::TAM_BLOCO_TRACE == 0, "a cut block read");
    TEF_FUZZ_VERIFICA(pinvex.sTexto.size() >= iBlocos && pinvex.sTexto.size() <= iBlocos * pinvex::TAM_MAX_PEDACO_TRACE,
                      "text longer or shorter than its blocks can carry");
  } else {
    TEF_FUZZ_VERIFICA(!pinvex.sErro.empty() && pinvex.sTexto.size() == 0, "a refusal without its reason");
  }

  const Leitura printDeb = leitortrace::LerTracePrintDeb(sConteudo);
  if (printDeb.bOk) {
    std::string sDeVolta = printDeb.sTexto;
    AplicaMascaraTrace(sDeVolta.data(), sDeVolta.size());
    TEF_FUZZ_VERIFICA(sDeVolta == sConteudo, "unscrambled text does not scramble back to the file");
  } else {
    TEF_FUZZ_VERIFICA(!printDeb.sErro.empty(), "a refusal without its reason");
  }

  const Leitura automatico = leitortrace::LerTrace(sConteudo, TipoTrace::Automatico);
  if (pinvex.bOk) {
    TEF_FUZZ_VERIFICA(automatico.bOk && automatico.tipo == TipoTrace::Pinvex && automatico.sTexto == pinvex.sTexto,
                      "a Pinvex trace not read as one automatically");
  } else if (printDeb.bOk) {
    TEF_FUZZ_VERIFICA(automatico.bOk && automatico.tipo == TipoTrace::PrintDeb &&
                          automatico.sTexto == printDeb.sTexto,
                      "a CPrintDeb trace not read as one automatically");
  } else {
    TEF_FUZZ_VERIFICA(!automatico.bOk && !automatico.sErro.empty(), "a file of neither kind read");
  }
}

// Any cut of the text into pieces of 1 to 6 bytes, each in its block, reads back as the text.
void Cifrado(std::string_view sTexto) {
  pinvex::CifraTrace cifra;
  TEF_FUZZ_VERIFICA(cifra.Pronta(), "the build's key refused");
  std::string sArquivo;
  std::uint8_t iContador = static_cast<std::uint8_t>(sTexto.size());
  const auto* pTexto = reinterpret_cast<const std::uint8_t*>(sTexto.data());
  for (std::size_t iPos = 0; iPos < sTexto.size();) {
    const std::size_t iPedaco = std::min<std::size_t>(1 + pTexto[iPos] % pinvex::TAM_MAX_PEDACO_TRACE,
                                                      sTexto.size() - iPos);
    pinvex::BlocoTrace bloco = pinvex::MontarBlocoTrace(std::span(pTexto + iPos, iPedaco), iContador);
    TEF_FUZZ_VERIFICA(cifra.Cifrar(bloco), "a block not enciphered");
    sArquivo.append(reinterpret_cast<const char*>(bloco.data()), bloco.size());
    iPos += iPedaco;
  }
  const Leitura leitura = leitortrace::LerTrace(sArquivo, TipoTrace::Automatico);
  TEF_FUZZ_VERIFICA(leitura.bOk && leitura.tipo == TipoTrace::Pinvex, "an enciphered trace refused");
  TEF_FUZZ_VERIFICA(leitura.sTexto == sTexto, "an enciphered trace read back otherwise");
}

// Lines as CPrintDeb writes them, scrambled, read back as they were.
void Embaralhado(std::string_view sResto) {
  std::string sTexto = "14/12/2026 21:55:03:042 ";
  sTexto.append(sResto);
  sTexto += '\n';
  std::string sArquivo = sTexto;
  AplicaMascaraTrace(sArquivo.data(), sArquivo.size());
  const Leitura leitura = leitortrace::LerTracePrintDeb(sArquivo);
  TEF_FUZZ_VERIFICA(leitura.bOk && leitura.sTexto == sTexto, "a scrambled trace read back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  const std::string_view sResto(reinterpret_cast<const char*>(pDados) + 1, iTam - 1);
  switch (pDados[0] % 3) {
    case 0:
      Arquivo(sResto);
      break;
    case 1:
      Cifrado(sResto);
      break;
    default:
      Embaralhado(sResto);
      break;
  }
  return 0;
}
