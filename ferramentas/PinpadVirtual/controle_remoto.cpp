/*
 * Builds and parses the fields of a control line, and uses them to carry cards, chip results,
 * received items and tables. The writer appends to one string and returns itself for chaining; the
 * reader consumes its remaining view from the left, so fields are read once, in the order written.
 * Each Escrever function and its Ler counterpart therefore have to change together.
 */
#include "ferramentas/PinpadVirtual/controle_remoto.h"

#include <charconv>
#include <stdexcept>

namespace pinpadvirtual {

namespace {

constexpr char kDigitos[] = "0123456789abcdef";

// Accepts both letter cases, though the writer emits lowercase; -1 marks any other character,
// which LeituraControle::Texto turns into an exception.
int ValorHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Hexadecimal keeps a space inside the text from being taken for a separator: "A b" becomes
// 412062. Without the dash, an empty last field would leave Palavra nothing to read and make it
// throw.
LinhaControle& LinhaControle::Texto(std::string_view sTexto) {
  m_sLinha += ' ';
  if (sTexto.empty()) {
    m_sLinha += '-';
    return *this;
  }
  // Unsigned, because a byte such as 0xE7 in a signed char would shift to a negative index; here
  // it gives 14 and 7, written e7.
  for (unsigned char c : sTexto) {
    m_sLinha += kDigitos[c >> 4];
    m_sLinha += kDigitos[c & 0x0F];
  }
  return *this;
}

LinhaControle& LinhaControle::Numero(std::int64_t iNumero) {
  m_sLinha += ' ' + std::to_string(iNumero);
  return *this;
}

// Takes the text up to the next space and drops that space: "OK 5" yields OK and leaves 5. After
// the last field the rest is empty, so Fim is true and another read throws.
std::string LeituraControle::Palavra() {
  if (m_sResto.empty()) throw std::runtime_error("linha de controle curta demais");
  const auto iEspaco = m_sResto.find(' ');
  const std::string sPalavra(m_sResto.substr(0, iEspaco));
  m_sResto = iEspaco == std::string_view::npos ? std::string_view() : m_sResto.substr(iEspaco + 1);
  return sPalavra;
}

std::string LeituraControle::Texto() {
  const std::string sHexa = Palavra();
  if (sHexa == "-") return {};
  if (sHexa.size() % 2 != 0) throw std::runtime_error("texto malformado na linha de controle");
  std::string sTexto;
  for (std::size_t i = 0; i < sHexa.size(); i += 2) {
    const int iAlto = ValorHexa(sHexa[i]);
    const int iBaixo = ValorHexa(sHexa[i + 1]);
    if (iAlto < 0 || iBaixo < 0) throw std::runtime_error("texto malformado na linha de controle");
    sTexto += static_cast<char>(iAlto * 16 + iBaixo);
  }
  return sTexto;
}

std::int64_t LeituraControle::Numero() {
  const std::string sNumero = Palavra();
  std::int64_t iNumero = 0;
  const auto [pcFim, erro] = std::from_chars(sNumero.data(), sNumero.data() + sNumero.size(), iNumero);
  // from_chars stops at the first character outside the number, so 12x parses as 12; the end
  // pointer check refuses it, and erro covers overflow and a missing number.
  if (erro != std::errc() || pcFim != sNumero.data() + sNumero.size())
    throw std::runtime_error("número malformado na linha de controle: " + sNumero);
  return iNumero;
}

}  // namespace pinpadvirtual

namespace pinpadvirtual {

namespace {

// The text fields of a card, in one order for both ends.
constexpr std::string Cartao::*kCamposCartao[] = {
    &Cartao::sTrilha1,     &Cartao::sTrilha2,      &Cartao::sTrilha3,      &Cartao::sPan,
    &Cartao::sSequenciaPan, &Cartao::sRotulo,      &Cartao::sCodigoServico, &Cartao::sNomePortador,
    &Cartao::sValidade,    &Cartao::sNumeroExterno, &Cartao::sSaldo,       &Cartao::sPaisEmissor,
    &Cartao::sRede,        &Cartao::sIndiceAid,    &Cartao::sTipoAplicacao, &Cartao::sDadosRede,
};

// This is the wire order in both directions, so moving, adding or removing an entry changes the
// format for both processes.
constexpr std::string ResultadoChip::*kCamposChip[] = {
    &ResultadoChip::sDecisao,        &ResultadoChip::sAssinatura,     &ResultadoChip::sSenhaOffline,
    &ResultadoChip::sTentativasInvalidas, &ResultadoChip::sSenhaBloqueada, &ResultadoChip::sSenhaOnline,
    &ResultadoChip::sCampo55,        &ResultadoChip::sDecisaoFinal,   &ResultadoChip::sScriptsEmissor,
};

}  // namespace

void EscreverCartao(LinhaControle& linha, const Cartao& stCartao) {
  linha.Numero(static_cast<int>(stCartao.eTipo));
  for (auto pCampo : kCamposCartao) linha.Texto(stCartao.*pCampo);
}

Cartao LerCartao(LeituraControle& leitura) {
  Cartao stCartao;
  stCartao.eTipo = static_cast<TipoCartao>(leitura.Numero());
  for (auto pCampo : kCamposCartao) stCartao.*pCampo = leitura.Texto();
  return stCartao;
}

void EscreverResultadoChip(LinhaControle& linha, const ResultadoChip& stResultado) {
  for (auto pCampo : kCamposChip) linha.Texto(stResultado.*pCampo);
}

ResultadoChip LerResultadoChip(LeituraControle& leitura) {
  ResultadoChip stResultado;
  for (auto pCampo : kCamposChip) stResultado.*pCampo = leitura.Texto();
  return stResultado;
}

void EscreverRecebidos(LinhaControle& linha, const std::vector<Recebido>& vRecebidos, InstanteUs iAgoraUs) {
  linha.Numero(static_cast<std::int64_t>(vRecebidos.size()));
  for (const auto& stRecebido : vRecebidos)
    linha.Numero(iAgoraUs - stRecebido.iInstanteUs)
        .Numero(stRecebido.bQuadro)
        .Numero(stRecebido.bCheckOk)
        .Texto(stRecebido.sPayload)
        .Numero(stRecebido.cControle);
}

std::vector<Recebido> LerRecebidos(LeituraControle& leitura, InstanteUs iAgoraUs, std::uint32_t iAgoraMs) {
  std::vector<Recebido> vRecebidos(static_cast<std::size_t>(leitura.Numero()));
  for (auto& stRecebido : vRecebidos) {
    const std::int64_t iIdadeUs = leitura.Numero();
    stRecebido.iInstanteUs = iAgoraUs - iIdadeUs;
    // An age of 1500 microseconds becomes 1 ms here, the fraction being cut. The unsigned
    // subtraction wraps, so it also holds just after the 32-bit tick restarts from zero.
    stRecebido.iTickMs = iAgoraMs - static_cast<std::uint32_t>(iIdadeUs / 1000);
    stRecebido.bQuadro = leitura.Numero() != 0;
    stRecebido.bCheckOk = leitura.Numero() != 0;
    stRecebido.sPayload = leitura.Texto();
    stRecebido.cControle = static_cast<std::uint8_t>(leitura.Numero());
  }
  return vRecebidos;
}

void EscreverTabelas(LinhaControle& linha, const std::map<int, TabelasRede>& mTabelas) {
  linha.Numero(static_cast<std::int64_t>(mTabelas.size()));
  // Each entry is its key, timestamp and record count, then the records; the count is what tells
  // LerTabelas where the next entry starts.
  for (const auto& [iRede, stTabelas] : mTabelas) {
    linha.Numero(iRede).Texto(stTabelas.sTimestamp).Numero(static_cast<std::int64_t>(stTabelas.vsRegistros.size()));
    for (const auto& sRegistro : stTabelas.vsRegistros) linha.Texto(sRegistro);
  }
}

std::map<int, TabelasRede> LerTabelas(LeituraControle& leitura) {
  std::map<int, TabelasRede> mTabelas;
  for (std::int64_t iRedes = leitura.Numero(); iRedes > 0; --iRedes) {
    auto& stTabelas = mTabelas[static_cast<int>(leitura.Numero())];
    stTabelas.sTimestamp = leitura.Texto();
    stTabelas.vsRegistros.resize(static_cast<std::size_t>(leitura.Numero()));
    for (auto& sRegistro : stTabelas.vsRegistros) sRegistro = leitura.Texto();
  }
  return mTabelas;
}

}  // namespace pinpadvirtual
