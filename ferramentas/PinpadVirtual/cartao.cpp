/*
 * Turns the little a scenario says about a card into a complete one and lays it out as fixed-width
 * text. CompletarCartao comes first: it keeps what was given, takes missing values from the tracks
 * and then from the defaults of the card's type, builds the missing tracks from the result and
 * validates the whole. MontarTrilhas and MontarLeituraCartao check nothing themselves, so they
 * need a card that has been through it; a field of the wrong size would shift those after it. No
 * state is kept between calls.
 */
#include "ferramentas/PinpadVirtual/cartao.h"

#include <cstdio>
#include <stdexcept>

#include "ferramentas/PinpadVirtual/texto.h"

namespace pinpadvirtual {

namespace {

// Widths of the fields of the reading's answer.
constexpr std::size_t kTamTrilha1 = 76;
constexpr std::size_t kTamTrilha2 = 37;
constexpr std::size_t kTamTrilha3 = 104;
constexpr std::size_t kTamPan = 19;
constexpr std::size_t kTamRotulo = 16;
constexpr std::size_t kTamNome = 26;
constexpr std::size_t kTamNumeroExterno = 19;
// The answer's data has a three-digit length: what the fixed fields leave of it.
constexpr std::size_t kTamCamposFixos = 342;
// The 342 includes the three-digit length in front of the acquirer's data: 9 for the codes, 224
// for the tracks, 21 for the PAN, 2 + 16 + 3 + 26 + 6, 21 for the external number, 8 + 3, and that
// length's own 3. Changing a width above means changing it too. It leaves 657 characters.
constexpr std::size_t kMaxDadosRede = 999 - kTamCamposFixos;

constexpr char kSeparadorTrilha2 = '=';
constexpr char kSeparadorTrilha1 = '^';
constexpr char kFormatoTrilha1 = 'B';
// What a track carries after the expiry and the service code, filled with zeros by this issuer.
constexpr std::string_view kDadosDiscricionarios = "0000000000";

constexpr std::string_view kNomePadrao = "CLIENTE/VIRTUAL";
constexpr std::string_view kValidadePadrao = "301231";
constexpr std::string_view kSaldoPadrao = "00000000";
constexpr std::string_view kStatusUltimaLeituraChip = "0";
constexpr std::string_view kIndiceAidSemTabela = "00";

// What a card of each kind carries when the scenario says nothing of it (invented numbers that pass the
// check digit).
struct PadraoTipo {
  std::string_view sCodigo;
  std::string_view sPan;
  std::string_view sSequencia;
  std::string_view sRotulo;
  std::string_view sServico;
  std::string_view sPais;
};
constexpr PadraoTipo kPadraoMagnetico{"00", "4999990000000015", "00", "", "101", "000"};
constexpr PadraoTipo kPadraoChip{"03", "5499990000000025", "01", "CREDITO", "201", "076"};
constexpr PadraoTipo kPadraoSemContato{"06", "5499990000000025", "01", "CREDITO", "201", "076"};
constexpr PadraoTipo kPadraoSemContatoTarja{"05", "6369990000000038", "00", "", "201", "076"};

// Magnetico shares the final return, so a value outside the enum gets a valid reference as well.
// The table has static storage, which lets CodigoTipoCartao hand out a view into it.
const PadraoTipo& Padrao(TipoCartao eTipo) {
  switch (eTipo) {
    case TipoCartao::Chip: return kPadraoChip;
    case TipoCartao::SemContato: return kPadraoSemContato;
    case TipoCartao::SemContatoTarja: return kPadraoSemContatoTarja;
    case TipoCartao::Magnetico: break;
  }
  return kPadraoMagnetico;
}

// The part of a track after its n-th separator; empty when it has fewer.
std::string_view AposSeparador(std::string_view sTrilha, char cSeparador, int iQual) {
  // Each turn drops the text up to and including the next separator: from "B4999^ANA^3012201", one
  // turn leaves "ANA^3012201" and two leave "3012201".
  for (int i = 0; i < iQual; ++i) {
    const std::size_t iPos = sTrilha.find(cSeparador);
    if (iPos == std::string_view::npos) return {};
    sTrilha.remove_prefix(iPos + 1);
  }
  return sTrilha;
}

std::string_view AteSeparador(std::string_view sTexto, char cSeparador) {
  // Without a separator find gives npos, which min cuts to the text's size, so the whole text
  // comes back.
  return sTexto.substr(0, std::min(sTexto.find(cSeparador), sTexto.size()));
}

// Expiry (YYMM) and service code (3) as a track carries them after the card number and name.
std::string_view DadosAposNumero(const Cartao& stCartao) {
  // Track 2 has one separator before the expiry; track 1 has two, since the name stands in
  // between. The view returned points into the card passed in, which must outlive it.
  const std::string_view sDaTrilha2 = AposSeparador(stCartao.sTrilha2, kSeparadorTrilha2, 1);
  if (!sDaTrilha2.empty()) return sDaTrilha2;
  return AposSeparador(stCartao.sTrilha1, kSeparadorTrilha1, 2);
}

std::string PanDasTrilhas(const Cartao& stCartao) {
  if (stCartao.sTrilha2.find(kSeparadorTrilha2) != std::string::npos)
    return std::string(AteSeparador(stCartao.sTrilha2, kSeparadorTrilha2));
  // Track 1 counts only when it opens with the format letter, which is then dropped: "B4999^ANA^"
  // gives "4999". Whether the number is all digits is left to Validar.
  if (!stCartao.sTrilha1.empty() && stCartao.sTrilha1.front() == kFormatoTrilha1)
    return std::string(AteSeparador(std::string_view(stCartao.sTrilha1).substr(1), kSeparadorTrilha1));
  return {};
}

// Needs four digits, which the caller checks first. The result has two digits in every case, as
// the six-digit expiry requires: "2802" gives "29" because 28 divides by 4, "2702" gives "28", and
// a month outside 1 to 12 gives "31".
std::string UltimoDiaDoMes(std::string_view sAnoMes) {
  const int iAno = std::stoi(std::string(sAnoMes.substr(0, 2)));
  const int iMes = std::stoi(std::string(sAnoMes.substr(2, 2)));
  constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int iDias = iMes >= 1 && iMes <= 12 ? kDias[iMes - 1] : 31;
  if (iMes == 2 && iAno % 4 == 0) iDias = 29;
  return std::to_string(iDias);
}

void ExigirDigitos(const std::string& sValor, std::size_t iTam, const char* pcCampo) {
  if (sValor.size() != iTam || !SoDigitos(sValor))
    throw std::invalid_argument(std::string(pcCampo) + " deve ter " + std::to_string(iTam) + " dígitos: '" + sValor + "'");
}

void ExigirLargura(const std::string& sValor, std::size_t iMax, const char* pcCampo) {
  if (sValor.size() > iMax)
    throw std::invalid_argument(std::string(pcCampo) + " com mais de " + std::to_string(iMax) + " caracteres");
  if (!Imprimivel(sValor)) throw std::invalid_argument(std::string(pcCampo) + " só leva caracteres imprimíveis");
}

// Meant for a card already filled in: fields with a default must have their size by now, while
// network, AID index and application type may still be empty, because MontarLeituraCartao can take
// them from the request.
void Validar(const Cartao& stCartao) {
  ExigirLargura(stCartao.sTrilha1, kTamTrilha1, "trilha1");
  ExigirLargura(stCartao.sTrilha2, kTamTrilha2, "trilha2");
  ExigirLargura(stCartao.sTrilha3, kTamTrilha3, "trilha3");
  ExigirLargura(stCartao.sPan, kTamPan, "pan");
  if (!SoDigitos(stCartao.sPan)) throw std::invalid_argument("pan só leva dígitos: '" + stCartao.sPan + "'");
  ExigirDigitos(stCartao.sSequenciaPan, 2, "sequencia");
  ExigirLargura(stCartao.sRotulo, kTamRotulo, "rotulo");
  ExigirDigitos(stCartao.sCodigoServico, 3, "servico");
  ExigirLargura(stCartao.sNomePortador, kTamNome, "nome");
  ExigirDigitos(stCartao.sValidade, 6, "validade");
  ExigirLargura(stCartao.sNumeroExterno, kTamNumeroExterno, "externo");
  ExigirDigitos(stCartao.sSaldo, 8, "saldo");
  ExigirDigitos(stCartao.sPaisEmissor, 3, "pais");
  if (!stCartao.sRede.empty()) ExigirDigitos(stCartao.sRede, 2, "rede");
  if (!stCartao.sIndiceAid.empty()) ExigirDigitos(stCartao.sIndiceAid, 2, "aid");
  if (!stCartao.sTipoAplicacao.empty()) ExigirDigitos(stCartao.sTipoAplicacao, 2, "aplicacao");
  ExigirLargura(stCartao.sDadosRede, kMaxDadosRede, "dadosrede");
}

// Cuts as well as pads, so the field keeps its width whatever comes in: "CREDITO" in 16 places is
// seven letters and nine blanks.
std::string Preenchido(std::string_view sTexto, std::size_t iLargura) {
  std::string sCampo(sTexto.substr(0, iLargura));
  sCampo.resize(iLargura, ' ');
  return sCampo;
}

std::string Tamanho(std::size_t iTam, int iDigitos) {
  char acTexto[24];
  // The digits are a minimum for snprintf: a bigger number would widen the field, which the limits
  // in Validar prevent.
  std::snprintf(acTexto, sizeof acTexto, "%0*zu", iDigitos, iTam);
  return acTexto;
}

// A length field followed by its text padded to the field's width.
std::string ComTamanho(const std::string& sTexto, int iDigitos, std::size_t iLargura) {
  // The length is taken before padding: a 16-digit PAN in 19 places is "16", the digits and three
  // blanks.
  return Tamanho(sTexto.size(), iDigitos) + Preenchido(sTexto, iLargura);
}

}  // namespace

std::string_view CodigoTipoCartao(TipoCartao eTipo) { return Padrao(eTipo).sCodigo; }

bool SemContato(TipoCartao eTipo) { return eTipo == TipoCartao::SemContato || eTipo == TipoCartao::SemContatoTarja; }

Cartao CompletarCartao(const Cartao& stCartao) {
  const PadraoTipo& padrao = Padrao(stCartao.eTipo);
  Cartao stCompleto = stCartao;
  // The tracks are searched in the card as given, not in the copy, so only what the scenario wrote
  // counts as a source. A PAN given outright wins over the one in a track.
  if (stCompleto.sPan.empty()) stCompleto.sPan = PanDasTrilhas(stCartao);
  if (stCompleto.sPan.empty()) stCompleto.sPan = padrao.sPan;
  if (stCompleto.sNomePortador.empty()) {
    const std::string_view sNome = AteSeparador(AposSeparador(stCartao.sTrilha1, kSeparadorTrilha1, 1), kSeparadorTrilha1);
    stCompleto.sNomePortador = sNome.empty() ? kNomePadrao : sNome;
  }
  const std::string_view sAposNumero = DadosAposNumero(stCartao);
  if (stCompleto.sValidade.empty()) {
    const std::string sAnoMes(sAposNumero.substr(0, 4));
    // Tracks carry only year and month, so the day is worked out: "3012" becomes "301231".
    stCompleto.sValidade = sAnoMes.size() == 4 && SoDigitos(sAnoMes) ? sAnoMes + UltimoDiaDoMes(sAnoMes) : kValidadePadrao;
  }
  // Seven characters are needed to hold both values: "3012201" gives "201". Only the length is
  // tested here; Validar refuses anything but digits.
  if (stCompleto.sCodigoServico.empty())
    stCompleto.sCodigoServico = sAposNumero.size() >= 7 ? sAposNumero.substr(4, 3) : padrao.sServico;
  // Comes after expiry and service code are settled, so that a generated track agrees with them.
  // The day is dropped, which makes 4 + 3 + 10 = 17 characters.
  const std::string sAposSeparador = stCompleto.sValidade.substr(0, 4) + stCompleto.sCodigoServico +
                                     std::string(kDadosDiscricionarios);
  // The longest PAN allowed just fits: 19 + 1 + 17 = 37. The cut acts only when the PAN or service
  // code is too long, and Validar then refuses the card.
  if (stCompleto.sTrilha2.empty())
    stCompleto.sTrilha2 = (stCompleto.sPan + kSeparadorTrilha2 + sAposSeparador).substr(0, kTamTrilha2);
  if (stCompleto.sTrilha1.empty())
    stCompleto.sTrilha1 = (kFormatoTrilha1 + stCompleto.sPan + kSeparadorTrilha1 + stCompleto.sNomePortador +
                           kSeparadorTrilha1 + sAposSeparador).substr(0, kTamTrilha1);
  if (stCompleto.sSequenciaPan.empty()) stCompleto.sSequenciaPan = padrao.sSequencia;
  if (stCompleto.sRotulo.empty()) stCompleto.sRotulo = padrao.sRotulo;
  if (stCompleto.sSaldo.empty()) stCompleto.sSaldo = kSaldoPadrao;
  if (stCompleto.sPaisEmissor.empty()) stCompleto.sPaisEmissor = padrao.sPais;
  Validar(stCompleto);
  return stCompleto;
}

std::string MontarTrilhas(const Cartao& stCompleto) {
  return ComTamanho(stCompleto.sTrilha1, 2, kTamTrilha1) + ComTamanho(stCompleto.sTrilha2, 2, kTamTrilha2) +
         ComTamanho(stCompleto.sTrilha3, 3, kTamTrilha3);
}

std::string MontarLeituraCartao(const Cartao& stCompleto, const PedidoLeitura& stPedido) {
  // An entry is a network and a table index: "0105" gives "01" and "05". With any other size the
  // network comes from the request and the index is "00". A value set on the card goes before
  // both.
  const bool bTemEntrada = stPedido.sPrimeiraEntrada.size() == 4;
  std::string sRede = stCompleto.sRede;
  if (sRede.empty()) sRede = bTemEntrada ? stPedido.sPrimeiraEntrada.substr(0, 2) : stPedido.sRede;
  std::string sIndiceAid = stCompleto.sIndiceAid;
  if (sIndiceAid.empty()) sIndiceAid = bTemEntrada ? stPedido.sPrimeiraEntrada.substr(2, 2) : kIndiceAidSemTabela;
  const std::string& sTipoAplicacao = stCompleto.sTipoAplicacao.empty() ? stPedido.sTipoAplicacao : stCompleto.sTipoAplicacao;

  std::string sDados;
  sDados.reserve(kTamCamposFixos + stCompleto.sDadosRede.size());
  // The appends follow the layout of the answer, which has no separators: a field is found by its
  // offset alone, so neither order nor widths can change on their own.
  sDados += CodigoTipoCartao(stCompleto.eTipo);
  sDados += kStatusUltimaLeituraChip;
  sDados += Preenchido(sTipoAplicacao, 2);
  sDados += Preenchido(sRede, 2);
  sDados += Preenchido(sIndiceAid, 2);
  sDados += MontarTrilhas(stCompleto);
  sDados += ComTamanho(stCompleto.sPan, 2, kTamPan);
  // Written without padding, like the service code, expiry, balance and country: their exact sizes
  // were settled by Validar.
  sDados += stCompleto.sSequenciaPan;
  sDados += Preenchido(stCompleto.sRotulo, kTamRotulo);
  sDados += stCompleto.sCodigoServico;
  sDados += Preenchido(stCompleto.sNomePortador, kTamNome);
  sDados += stCompleto.sValidade;
  sDados += ComTamanho(stCompleto.sNumeroExterno, 2, kTamNumeroExterno);
  sDados += stCompleto.sSaldo;
  sDados += stCompleto.sPaisEmissor;
  sDados += Tamanho(stCompleto.sDadosRede.size(), 3);
  sDados += stCompleto.sDadosRede;
  return sDados;
}

}  // namespace pinpadvirtual
