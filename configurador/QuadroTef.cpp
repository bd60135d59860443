/*
 * Frames requests for the payment host and puts together replies that arrive in pieces. Each
 * arrival extends or replaces one buffer, loses the binary frames at its front and is then
 * measured to see whether a reply is complete. A reply is delivered once; later bytes are ignored
 * until the receiver is rearmed. Closing the connection delivers what is held, even if incomplete,
 * provided the type is there.
 */
#include "configurador/QuadroTef.h"

#include <cstdio>

#include "configurador/CMensagemTef.h"

namespace {

constexpr std::size_t kTamTamanho = 2;
constexpr std::size_t kTamTipo = 4;

// The value of iLargura decimal digits at iPos, or nothing when they are missing or not all digits.
std::optional<std::size_t> Numero(std::string_view sTexto, std::size_t iPos, std::size_t iLargura) {
  if (sTexto.size() < iPos + iLargura) return std::nullopt;
  std::size_t iValor = 0;
  for (std::size_t i = iPos; i < iPos + iLargura; ++i) {
    if (sTexto[i] < '0' || sTexto[i] > '9') return std::nullopt;
    iValor = iValor * 10 + static_cast<std::size_t>(sTexto[i] - '0');
  }
  return iValor;
}

}  // namespace

ValorApagavel MontaQuadro(int iTipo, std::string_view sMensagem) {
  ValorApagavel quadro;
  if (iTipo < 0 || iTipo > 9999 || sMensagem.size() > kTamanhoBufferPedido - kTamTamanho - kTamTipo)
    return quadro;
  // The length counts the type but not its own two bytes, and goes low byte first: a 300-byte
  // message gives 304, sent as 0x30 0x01.
  const std::size_t iTamanho = sMensagem.size() + kTamTipo;
  char acTipo[8];
  std::snprintf(acTipo, sizeof acTipo, "%04d", iTipo);
  std::string& sQuadro = quadro.Texto();
  // Reserving the largest size first keeps the string from growing, which would leave unwiped
  // copies of the request in released memory.
  sQuadro.reserve(kTamanhoBufferPedido);
  sQuadro += static_cast<char>(iTamanho & 0xFF);
  sQuadro += static_cast<char>((iTamanho >> 8) & 0xFF);
  sQuadro += acTipo;
  sQuadro += sMensagem;
  return quadro;
}

std::optional<RespostaRecebida> ReceptorResposta::Encerra() {
  std::optional<RespostaRecebida> resposta;
  if (!m_bTratada && m_buffer.Tamanho() >= kTamTipo) resposta = Entrega(m_buffer.Tamanho());
  m_buffer.Apaga();
  // Without a last arrival, the first bytes of the next connection start a fresh buffer.
  m_iUltimaChegadaMs.reset();
  return resposta;
}

// The arrival time can stay: on an empty buffer, appending and replacing give the same result.
void ReceptorResposta::Rearma() {
  m_buffer.Apaga();
  m_bTratada = false;
}

void ReceptorResposta::DescartaQuadrosBinarios() {
  std::string& sBuffer = m_buffer.Texto();
  while (sBuffer.size() >= kTamTamanho) {
    const std::size_t iTamanho = static_cast<unsigned char>(sBuffer[0]) +
                                 256u * static_cast<unsigned char>(sBuffer[1]);
    // An incomplete frame waits for its remaining bytes. A frame of length 5 takes 7 bytes away,
    // and one of length 0 still takes 2, so the loop always advances.
    if (sBuffer.size() < iTamanho + kTamTamanho) return;
    sBuffer.erase(0, iTamanho + kTamTamanho);
  }
}

// Gives the number of bytes to deliver, or 0 to wait for more. A type that is not a number matches
// neither constant and falls to the last return.
std::size_t ReceptorResposta::TamanhoCompleto() const {
  const std::string_view sBuffer = m_buffer.Bytes();
  if (sBuffer.size() < kTamTipo) return 0;
  const auto iTipo = Numero(sBuffer, 0, kTamTipo);
  if (iTipo == kTipoConfiguracao) {
    const std::size_t iCabecalho = kTamTipo + kTamContagem;
    if (sBuffer.size() < iCabecalho) return 0;
    const auto iQuantidade = Numero(sBuffer, kTamTipo, kTamContagem);
    // No fields (or a count that is not a number): nothing more is read from the message.
    if (!iQuantidade || *iQuantidade == 0) return iCabecalho;
    if (sBuffer.size() < iCabecalho + kTamComprimento) return 0;
    // The body length tells when the reply is in, not where it ends: decoding reads every byte present.
    const auto iCorpo = Numero(sBuffer, iCabecalho, kTamComprimento);
    // With a body length of 50 the reply is due at 4 + 4 + 6 + 50 = 64 bytes; if 70 are present,
    // all 70 are delivered. An unreadable length counts as 0.
    const std::size_t iTotal = iCabecalho + kTamComprimento + iCorpo.value_or(0);
    return sBuffer.size() >= iTotal ? sBuffer.size() : 0;
  }
  if (iTipo == kTipoErroHost) {
    const std::size_t iCabecalho = kTamTipo + kTamContagem;
    if (sBuffer.size() < iCabecalho) return 0;
    const auto iTexto = Numero(sBuffer, kTamTipo, kTamContagem);
    if (!iTexto) return iCabecalho;
    // Here the count is the text's length: 20 gives 28 bytes, and anything after them is left out.
    const std::size_t iTotal = iCabecalho + *iTexto;
    return sBuffer.size() >= iTotal ? iTotal : 0;
  }
  // Any other type is refused whatever follows it.
  return kTamTipo;
}

std::optional<RespostaRecebida> ReceptorResposta::Recebe(std::string_view sDados, std::uint32_t iAgoraMs) {
  const bool bRecente =
      m_iUltimaChegadaMs && static_cast<std::uint32_t>(iAgoraMs - *m_iUltimaChegadaMs) < kIntervaloRecomecoMs;
  m_iUltimaChegadaMs = iAgoraMs;
  if (m_bTratada) return std::nullopt;
  if (bRecente)
    m_buffer.Texto().append(sDados.data(), sDados.size());
  else
    m_buffer.Define(sDados);
  DescartaQuadrosBinarios();
  const std::size_t iTamanho = TamanhoCompleto();
  if (iTamanho == 0) return std::nullopt;
  return Entrega(iTamanho);
}

RespostaRecebida ReceptorResposta::Entrega(std::size_t iTamanho) {
  RespostaRecebida resposta;
  const std::string_view sBuffer = m_buffer.Bytes();
  resposta.iTipo = static_cast<int>(Numero(sBuffer, 0, kTamTipo).value_or(0));
  // Needs iTamanho of at least 4, or the subtraction would wrap; both callers see to that. The
  // body is copied before the buffer is wiped, as sBuffer only points into it.
  resposta.sCorpo.assign(sBuffer.substr(kTamTipo, iTamanho - kTamTipo));
  m_bTratada = true;
  m_buffer.Apaga();
  return resposta;
}
