/*
 * Recovers the text of a trace held in memory by undoing what its writer did, and rejects content
 * that does not fit the format. One reader deciphers block by block and checks each block's
 * length; the other applies a mask to the whole text and checks its beginning and end. LerTrace
 * picks the reader by the requested kind, or tries both in a fixed order. Failures come back in
 * the result, with a reason and no partial text.
 */
#include "ferramentas/LeitorTrace/LeitorTrace.h"

#include <algorithm>

#include "Comum/MascaraTrace.h"
#include "DLL/Pinvex/BlocoTrace.h"

namespace leitortrace {
namespace {

constexpr std::string_view NAO_E_PINVEX = "nao e um trace cifrado do Pinvex (com a chave desta compilacao)";
constexpr std::string_view NAO_E_PRINTDEB = "nao e um trace embaralhado do CPrintDeb (com a mascara desta compilacao)";
// "dd/mm/aaaa hh:mm:ss:mmm": digits where the pattern has '9'.
constexpr std::string_view MODELO_CARIMBO = "99/99/9999 99:99:99:999";

// Starts from a fresh result, so bOk stays false and text gathered before the failure is dropped.
Leitura Falha(TipoTrace tipo, std::string sMotivo, std::string_view sConclusao) {
  Leitura leitura;
  leitura.tipo = tipo;
  leitura.sErro = std::move(sMotivo) + ": " + std::string(sConclusao);
  return leitura;
}

// Punctuation must match exactly and a '9' accepts any digit. Only the shape is checked:
// "99/99/9999 99:99:99:999" itself passes, while a text shorter than the pattern fails.
bool ComecaComCarimbo(std::string_view sTexto) {
  if (sTexto.size() < MODELO_CARIMBO.size()) return false;
  for (std::size_t i = 0; i < MODELO_CARIMBO.size(); ++i) {
    const bool bDigito = sTexto[i] >= '0' && sTexto[i] <= '9';
    if (MODELO_CARIMBO[i] == '9' ? !bDigito : sTexto[i] != MODELO_CARIMBO[i]) return false;
  }
  return true;
}

}  // namespace

// Names are matched exactly, case included; an unknown one gives no value, which the caller must
// handle.
std::optional<TipoTrace> TipoPorNome(std::string_view sNome) {
  if (sNome == "auto") return TipoTrace::Automatico;
  if (sNome == "pinvex") return TipoTrace::Pinvex;
  if (sNome == "printdeb") return TipoTrace::PrintDeb;
  return std::nullopt;
}

const char* NomeDoTipo(TipoTrace tipo) {
  switch (tipo) {
    case TipoTrace::Pinvex: return "pinvex";
    case TipoTrace::PrintDeb: return "printdeb";
    case TipoTrace::Automatico: break;
  }
  return "auto";
}

Leitura LerTracePinvex(std::string_view sConteudo) {
  if (sConteudo.size() % pinvex::TAM_BLOCO_TRACE != 0)
    return Falha(TipoTrace::Pinvex,
                 "tamanho de " + std::to_string(sConteudo.size()) + " bytes nao e multiplo de 8", NAO_E_PINVEX);
  pinvex::CifraTrace cifra;
  if (!cifra.Pronta()) return Falha(TipoTrace::Pinvex, "a libgcrypt recusou a chave DES", NAO_E_PINVEX);
  Leitura leitura;
  leitura.tipo = TipoTrace::Pinvex;
  // Room as if every block carried the largest piece.
  leitura.sTexto.reserve(sConteudo.size() / pinvex::TAM_BLOCO_TRACE * pinvex::TAM_MAX_PEDACO_TRACE);
  for (std::size_t iPosicao = 0; iPosicao < sConteudo.size(); iPosicao += pinvex::TAM_BLOCO_TRACE) {
    pinvex::BlocoTrace bloco;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(sConteudo.data()) + iPosicao, bloco.size(), bloco.begin());
    if (!cifra.Decifrar(bloco)) return Falha(TipoTrace::Pinvex, "a libgcrypt nao decifrou um bloco", NAO_E_PINVEX);
    const auto pedaco = pinvex::PedacoDoBloco(bloco);
    // An empty piece marks a block whose deciphered length is out of range, and one such block
    // rejects the whole file. Blocks are counted from 1 and bytes from 0 in the message: position
    // 16 is reported as block 3 (byte 16).
    if (pedaco.empty())
      return Falha(TipoTrace::Pinvex,
                   "bloco " + std::to_string(iPosicao / pinvex::TAM_BLOCO_TRACE + 1) + " (byte " +
                       std::to_string(iPosicao) + ") decifra com comprimento " + std::to_string(bloco[0]) +
                       ", fora de 1 a 6",
                   NAO_E_PINVEX);
    leitura.sTexto.append(pedaco.begin(), pedaco.end());
  }
  leitura.bOk = true;
  return leitura;
}

Leitura LerTracePrintDeb(std::string_view sConteudo) {
  Leitura leitura;
  leitura.tipo = TipoTrace::PrintDeb;
  leitura.sTexto.assign(sConteudo);
  // The mask is applied in place, on the copy held in the result.
  AplicaMascaraTrace(leitura.sTexto.data(), leitura.sTexto.size());
  // An empty file is a valid trace with no text; it also has no first or last character for the
  // checks below.
  if (leitura.sTexto.empty()) {
    leitura.bOk = true;
    return leitura;
  }
  if (!ComecaComCarimbo(leitura.sTexto))
    return Falha(TipoTrace::PrintDeb, "a primeira linha desembaralhada nao comeca com data e hora", NAO_E_PRINTDEB);
  if (leitura.sTexto.back() != '\n')
    return Falha(TipoTrace::PrintDeb, "o texto desembaralhado nao termina em quebra de linha", NAO_E_PRINTDEB);
  leitura.bOk = true;
  return leitura;
}

Leitura LerTrace(std::string_view sConteudo, TipoTrace tipo) {
  switch (tipo) {
    case TipoTrace::Pinvex: return LerTracePinvex(sConteudo);
    case TipoTrace::PrintDeb: return LerTracePrintDeb(sConteudo);
    case TipoTrace::Automatico: break;
  }
  // Pinvex goes first, with its check on every block. An empty file passes there once the cipher
  // is ready, so it is reported as Pinvex.
  Leitura pinvex = LerTracePinvex(sConteudo);
  if (pinvex.bOk) return pinvex;
  Leitura printDeb = LerTracePrintDeb(sConteudo);
  if (printDeb.bOk) return printDeb;
  // Neither reader accepted the content, so the kind goes back to automatic and the message joins
  // both reasons.
  printDeb.tipo = TipoTrace::Automatico;
  printDeb.sErro = pinvex.sErro + "; " + printDeb.sErro;
  return printDeb;
}

}  // namespace leitortrace
