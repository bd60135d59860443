#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Comum/Cseguranca.h"

namespace Cseguranca {

namespace {

// How a tag's value is shown.
enum class Exibicao { Aberta, Cartao, Oculta };

// The tags that carry card data: the number and the tracks keep the number's first six and last four
// digits; the holder's name, the expiry and track 1 (text, not digits) are hidden whole.
Exibicao ExibicaoDaTag(std::uint32_t iTag) {
  switch (iTag) {
    case 0x5A:    // application PAN
    case 0x57:    // track 2 equivalent data
    case 0x9F6B:  // track 2 data (contactless)
      return Exibicao::Cartao;
    case 0x56:    // track 1 data
    case 0x5F20:  // cardholder name
    case 0x5F24:  // application expiration date
    case 0x9F1F:  // track 1 discretionary data
    case 0x9F20:  // track 2 discretionary data
      return Exibicao::Oculta;
    default:
      return Exibicao::Aberta;
  }
}

// Reads the BER-TLV objects of a hexadecimal text one byte (two characters) at a time.
class LeitorTlv {
 public:
  explicit LeitorTlv(std::string_view sHexa) : m_sHexa(sHexa) {}
  bool Fim() const { return m_iPos >= m_sHexa.size(); }
  std::size_t Posicao() const { return m_iPos; }
  void Avancar(std::size_t iCaracteres) { m_iPos += iCaracteres; }

  std::optional<std::uint8_t> Byte() {
    if (m_iPos + 2 > m_sHexa.size()) return std::nullopt;
    const int iAlto = DigitoHexa(m_sHexa[m_iPos]);
    const int iBaixo = DigitoHexa(m_sHexa[m_iPos + 1]);
    if (iAlto < 0 || iBaixo < 0) return std::nullopt;
    m_iPos += 2;
    return static_cast<std::uint8_t>(iAlto * 16 + iBaixo);
  }

  // A tag of up to four bytes, with its first byte's "constructed" bit.
  std::optional<std::uint32_t> Tag(bool& bConstruida) {
    auto cByte = Byte();
    if (!cByte) return std::nullopt;
    bConstruida = (*cByte & 0x20) != 0;
    std::uint32_t iTag = *cByte;
    if ((*cByte & 0x1F) != 0x1F) return iTag;
    for (int i = 0; i < 3; ++i) {
      cByte = Byte();
      if (!cByte) return std::nullopt;
      iTag = (iTag << 8) | *cByte;
      if ((*cByte & 0x80) == 0) return iTag;
    }
    return std::nullopt;
  }

  // A length in the short form, or the long one of one or two bytes.
  std::optional<std::size_t> Tamanho() {
    const auto cByte = Byte();
    if (!cByte) return std::nullopt;
    if (*cByte < 0x80) return *cByte;
    std::size_t iTamanho = 0;
    const int iBytes = *cByte & 0x7F;
    if (iBytes < 1 || iBytes > 2) return std::nullopt;
    for (int i = 0; i < iBytes; ++i) {
      const auto cParte = Byte();
      if (!cParte) return std::nullopt;
      iTamanho = iTamanho * 256 + *cParte;
    }
    return iTamanho;
  }

 private:
  std::string_view m_sHexa;
  std::size_t m_iPos = 0;
};

// Masks the card data of the objects of sHexa[iInicio, iFim) in sSaida, a copy of the whole text. From an
// object that does not parse (a tag or length cut short, a value running past its container, a character
// that is not hexadecimal) on, card data can no longer be told from the rest: all of it is hidden.
void MascararObjetos(std::string_view sHexa, std::size_t iInicio, std::size_t iFim, std::string& sSaida) {
  LeitorTlv leitor(sHexa.substr(0, iFim));
  leitor.Avancar(iInicio);
  while (!leitor.Fim()) {
    const std::size_t iObjeto = leitor.Posicao();
    bool bConstruida = false;
    const auto iTag = leitor.Tag(bConstruida);
    // Padding between objects.
    if (iTag && (*iTag == 0x00 || *iTag == 0xFF)) continue;
    const auto iTamanho = iTag ? leitor.Tamanho() : std::nullopt;
    if (!iTamanho || leitor.Posicao() + 2 * *iTamanho > iFim) {
      sSaida.replace(iObjeto, iFim - iObjeto, MascaraTotal(sHexa.substr(iObjeto, iFim - iObjeto)));
      return;
    }
    const std::size_t iValor = leitor.Posicao();
    const std::size_t iCaracteres = 2 * *iTamanho;
    const std::string_view sValor = sHexa.substr(iValor, iCaracteres);
    if (bConstruida) {
      MascararObjetos(sHexa, iValor, iValor + iCaracteres, sSaida);
    } else if (ExibicaoDaTag(*iTag) == Exibicao::Cartao) {
      // A value too short to be a card number (which MascaraCartao would leave as it is) is hidden whole.
      sSaida.replace(iValor, iCaracteres, sValor.size() > 10 ? MascaraCartao(sValor) : MascaraTotal(sValor));
    } else if (ExibicaoDaTag(*iTag) == Exibicao::Oculta) {
      sSaida.replace(iValor, iCaracteres, MascaraTotal(sValor));
    }
    leitor.Avancar(iCaracteres);
  }
}

}  // namespace

std::string MascaraEmv(std::string_view sHexa) {
  std::string sSaida(sHexa);
  MascararObjetos(sHexa, 0, sHexa.size(), sSaida);
  return sSaida;
}

std::string MascaraRespostaCartao(std::string_view sHexa) {
  constexpr std::size_t TAM_STATUS = 4;  // SW1 SW2
  if (sHexa.size() < TAM_STATUS) return MascaraEmv(sHexa);
  const std::size_t iDados = sHexa.size() - TAM_STATUS;
  return MascaraEmv(sHexa.substr(0, iDados)) + std::string(sHexa.substr(iDados));
}

}  // namespace Cseguranca
