#include "ferramentas/PinpadVirtual/interacao.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "ferramentas/PinpadVirtual/cartao.h"
#include "ferramentas/PinpadVirtual/protocolo.h"
#include "ferramentas/PinpadVirtual/texto.h"

namespace pinpadvirtual {

namespace {

constexpr std::size_t kTamBlocoSenha = 16;
constexpr std::size_t kTamKsn = 20;
// A PIN block nobody typed, and the serial number of the test key of DUKPT.
constexpr std::string_view kBlocoSenhaPadrao = "A1B2C3D4E5F60718";
constexpr std::string_view kKsnPadrao = "FFFF9876543210E00001";

// PIN capture input: mode (1), master key (2), working key (32), PAN length (2) and PAN (19), then a
// count of entries (1 digit at 56) of 36 characters each.
constexpr std::size_t kPosQtdEntradasSenha = 56;
constexpr std::size_t kTamEntradaSenha = 36;
constexpr std::size_t kPosModoSenha = 0;

// Chip input: amounts at 0 and 12, PIN required at 26, encryption mode at 27, acquirer data length at 83.
constexpr std::size_t kPosValor = 0;
constexpr std::size_t kPosValorSaque = 12;
constexpr std::size_t kTamValor = 12;
constexpr std::size_t kPosRequerSenha = 26;
constexpr std::size_t kPosModoChip = 27;
constexpr std::size_t kPosTamDadosRedeChip = 83;
constexpr std::size_t kTamFixoChip = 86;

// The end of the chip: host status (1), issuer type (1), response code (2), field 55 length in bytes (3).
constexpr std::size_t kPosStatusHost = 0;
constexpr std::size_t kPosCodigoResposta = 2;
constexpr std::size_t kPosTamCampo55Fim = 4;

// Generic command: 2 characters, a 3-digit length, then that many.
constexpr std::size_t kPosTamGenerico = 2;

constexpr char kSim = '1';
constexpr std::string_view kDecisaoOnline = "2";
constexpr std::string_view kNao = "0";
constexpr std::string_view kAprovada = "0";
constexpr std::string_view kNegada = "1";
constexpr std::string_view kStatusHostRespondeu = "0";
constexpr std::string_view kCodigoRespostaAprovada = "00";

// Event types and what the flags of the event watch mean, in order: key, stripe, chip, contactless.
constexpr char kEventoTecla = '0';
constexpr char kEventoMagnetico = '1';
constexpr char kEventoChip = '2';
constexpr char kEventoSemContato = '3';
constexpr std::string_view kCartaoPresente = "1";

// Fixed values of the chip's data that a test has no reason to vary.
constexpr std::string_view kCriptogramaPedido = "1A2B3C4D5E6F7081";
constexpr std::string_view kCriptogramaFinal = "8170F6E5D4C3B2A1";
constexpr std::string_view kDadosEmissor = "06010A03A00000";
constexpr std::string_view kNumeroImprevisivel = "5A3C9E01";
constexpr std::string_view kContadorTransacoes = "0001";
constexpr std::string_view kTvr = "0000008000";
constexpr std::string_view kDataTransacao = "261214";
constexpr std::string_view kMoedaReal = "0986";
constexpr std::string_view kPaisBrasil = "0076";
constexpr std::string_view kAip = "5800";
constexpr std::string_view kCvmSenhaOnline = "420300";
constexpr std::string_view kCvmNenhuma = "1F0302";
constexpr std::string_view kPedidoAutorizacao = "80";  // ARQC
constexpr std::string_view kCertificadoTransacao = "40";  // TC
constexpr std::string_view kRecusa = "00";  // AAC
// Field 55 has a 3-digit byte count, and the whole answer of the chip step three digits too.
constexpr std::size_t kMaxCampo55 = 999 - 42 - 3 - 3;
// The issuer script results of "FNC" have a 2-digit byte count.
constexpr std::size_t kMaxScripts = 99;

// "ENB": the block the PIN pad's key gives for the 16 characters it was handed; the device's secret, so a
// fixed value stands for it. Input: mode (1), master key (2), working key (32), data (16).
constexpr std::string_view kBlocoCifradoPadrao = "3A7F0C91D25B6E48";
constexpr std::size_t kTamEntradaCifra = 51;
// "GDU": mode (1) and master key (2).
constexpr std::size_t kTamEntradaDukpt = 3;
// "DWK": 36 characters with modality "1", 263 with any other.
constexpr std::size_t kTamChaveTrabalho = 36;
constexpr std::size_t kTamChaveTrabalhoOutra = 263;
// "CHP": the card's status word for a command it carried out.
constexpr std::string_view kRespostaCartaoOk = "9000";
constexpr char kOperacaoComando = '2';
constexpr char kOperacaoComandoComSenha = '3';


std::string Digitos(std::size_t iValor, int iQuantos) {
  char acTexto[24];
  std::snprintf(acTexto, sizeof acTexto, "%0*zu", iQuantos, iValor);
  return acTexto;
}

// A BER-TLV item as hexadecimal text.
std::string Tlv(std::string_view sTag, std::string_view sValor) {
  char acTam[24];
  std::snprintf(acTam, sizeof acTam, "%02zX", sValor.size() / 2);
  return std::string(sTag) + acTam + std::string(sValor);
}

// The digits of an amount field as a BCD value, or zeros when they are not digits.
std::string ValorBcd(std::string_view sBloco, std::size_t iPos) {
  const std::string_view sValor = sBloco.substr(iPos, kTamValor);
  return SoDigitos(sValor) ? std::string(sValor) : std::string(kTamValor, '0');
}

std::size_t LerNumero(std::string_view sTexto) { return static_cast<std::size_t>(std::stoul(std::string(sTexto))); }

// Reads a length of n digits at iPos; nothing when the block is too short or they are not digits.
std::optional<std::size_t> NumeroEm(std::string_view sBloco, std::size_t iPos, std::size_t iDigitos) {
  if (sBloco.size() < iPos + iDigitos || !SoDigitos(sBloco.substr(iPos, iDigitos))) return std::nullopt;
  return LerNumero(sBloco.substr(iPos, iDigitos));
}

// A tag list block: its byte count in three digits, then twice that many characters.
bool ListaDeTagsValida(std::string_view sBloco) {
  const auto iBytes = NumeroEm(sBloco, 0, 3);
  return iBytes && sBloco.size() == 3 + 2 * *iBytes;
}

// Which flag of the event watch covers the event.
std::size_t FlagDoEvento(Evento eEvento) {
  switch (eEvento) {
    case Evento::Tecla: return 0;
    case Evento::Magnetico: return 1;
    case Evento::Chip: return 2;
    case Evento::SemContato: break;
  }
  return 3;
}

bool ModoDukpt(char cModo) { return cModo == '1' || cModo == '3'; }

SenhaDigitada Senha(const Pessoa& pessoa) {
  SenhaDigitada stSenha = pessoa.senha.value_or(SenhaDigitada{std::string(kBlocoSenhaPadrao), {}});
  if (stSenha.sKsn.empty()) stSenha.sKsn = kKsnPadrao;
  return stSenha;
}

std::string Ksn(const Pessoa& pessoa, char cModo) {
  return ModoDukpt(cModo) ? Senha(pessoa).sKsn : std::string(kTamKsn, ' ');
}

std::string Campo55Pedido(std::string_view sBloco, bool bSenhaOnline) {
  using Item = std::pair<std::string_view, std::string_view>;
  const Item aItens[] = {{"9F27", kPedidoAutorizacao},
                         {"9F26", kCriptogramaPedido},
                         {"9F10", kDadosEmissor},
                         {"9F37", kNumeroImprevisivel},
                         {"9F36", kContadorTransacoes},
                         {"95", kTvr},
                         {"9A", kDataTransacao},
                         {"9C", "00"},
                         {"5F2A", kMoedaReal},
                         {"82", kAip},
                         {"9F1A", kPaisBrasil},
                         {"9F34", bSenhaOnline ? kCvmSenhaOnline : kCvmNenhuma}};
  std::string sCampo;
  for (const auto& [sTag, sValor] : aItens)
    sCampo += Tlv(sTag, sValor);
  sCampo += Tlv("9F02", ValorBcd(sBloco, kPosValor));
  sCampo += Tlv("9F03", ValorBcd(sBloco, kPosValorSaque));
  return sCampo;
}

std::string_view OuPadrao(const std::string& sValor, std::string_view sPadrao) {
  return sValor.empty() ? sPadrao : std::string_view(sValor);
}

}  // namespace

void ValidarSenha(const SenhaDigitada& stSenha) {
  if (stSenha.sBloco.size() != kTamBlocoSenha || !SoHexadecimal(stSenha.sBloco))
    throw std::invalid_argument("bloco de senha deve ter 16 caracteres hexadecimais: '" + stSenha.sBloco + "'");
  if (!stSenha.sKsn.empty() && (stSenha.sKsn.size() != kTamKsn || !Imprimivel(stSenha.sKsn)))
    throw std::invalid_argument("KSN deve ter 20 caracteres: '" + stSenha.sKsn + "'");
}

void ValidarResultadoChip(const ResultadoChip& stResultado) {
  const std::pair<const std::string*, const char*> aDigitos[] = {
      {&stResultado.sDecisao, "decisao"},           {&stResultado.sAssinatura, "assinatura"},
      {&stResultado.sSenhaOffline, "senha-offline"}, {&stResultado.sTentativasInvalidas, "tentativas"},
      {&stResultado.sSenhaBloqueada, "senha-bloqueada"}, {&stResultado.sSenhaOnline, "senha-online"},
      {&stResultado.sDecisaoFinal, "final"}};
  for (const auto& [pValor, pcNome] : aDigitos)
    if (!pValor->empty() && (pValor->size() != 1 || !SoDigitos(*pValor)))
      throw std::invalid_argument(std::string(pcNome) + " deve ser um dígito: '" + *pValor + "'");
  if (stResultado.sCampo55.size() % 2 != 0 || !SoHexadecimal(stResultado.sCampo55))
    throw std::invalid_argument("campo55 deve ser hexadecimal, dois caracteres por byte");
  if (stResultado.sCampo55.size() > 2 * kMaxCampo55)
    throw std::invalid_argument("campo55 com mais de " + std::to_string(kMaxCampo55) + " bytes");
  if (stResultado.sScriptsEmissor.size() % 2 != 0 || !SoHexadecimal(stResultado.sScriptsEmissor))
    throw std::invalid_argument("scripts deve ser hexadecimal, dois caracteres por byte");
  if (stResultado.sScriptsEmissor.size() > 2 * kMaxScripts)
    throw std::invalid_argument("scripts com mais de " + std::to_string(kMaxScripts) + " bytes");
}

Cartao CartaoApresentado(const Pessoa& pessoa) {
  return pessoa.cartao ? *pessoa.cartao : CompletarCartao(Cartao{});
}

// "GKY": the key is the status of the answer.
RespostaAparelho ResponderTecla(const Pessoa& pessoa) {
  return {static_cast<int>(pessoa.tecla.value_or(Tecla::Entra)), {}, false};
}

// "GPN": the PIN block, and the key serial number with a DUKPT mode.
RespostaAparelho ResponderSenha(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa) {
  if (vsBlocos.size() != 1) return Recusa(kStatusParametroInvalido);
  const std::string& sBloco = vsBlocos.front();
  const auto iEntradas = NumeroEm(sBloco, kPosQtdEntradasSenha, 1);
  if (!iEntradas || sBloco.size() != kPosQtdEntradasSenha + 1 + kTamEntradaSenha * *iEntradas)
    return Recusa(kStatusParametroInvalido);
  return {kStatusOk, Senha(pessoa).sBloco + Ksn(pessoa, sBloco[kPosModoSenha]), false};
}

// "GOC": decision, verification flags, the PIN block when the PIN goes online, field 55, and an empty
// block of acquirer data.
RespostaAparelho ResponderChip(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa) {
  if (vsBlocos.size() != 3 || !ListaDeTagsValida(vsBlocos[1]) || !ListaDeTagsValida(vsBlocos[2]))
    return Recusa(kStatusParametroInvalido);
  const std::string& sBloco = vsBlocos[0];
  const auto iTamDadosRede = NumeroEm(sBloco, kPosTamDadosRedeChip, 3);
  if (!iTamDadosRede || sBloco.size() != kTamFixoChip + *iTamDadosRede) return Recusa(kStatusParametroInvalido);

  const ResultadoChip& stChip = pessoa.chip;
  const std::string_view sSenhaOnline =
      OuPadrao(stChip.sSenhaOnline, sBloco[kPosRequerSenha] == kSim ? std::string_view("1") : kNao);
  const bool bSenhaOnline = sSenhaOnline.front() == kSim;
  const char cModo = sBloco[kPosModoChip];
  std::string sDados;
  sDados += OuPadrao(stChip.sDecisao, kDecisaoOnline);
  sDados += OuPadrao(stChip.sAssinatura, kNao);
  sDados += OuPadrao(stChip.sSenhaOffline, kNao);
  sDados += OuPadrao(stChip.sTentativasInvalidas, kNao);
  sDados += OuPadrao(stChip.sSenhaBloqueada, kNao);
  sDados += sSenhaOnline;
  sDados += bSenhaOnline ? Senha(pessoa).sBloco : std::string(kTamBlocoSenha, ' ');
  sDados += bSenhaOnline ? Ksn(pessoa, cModo) : std::string(kTamKsn, ' ');
  const std::string sCampo55 = stChip.sCampo55.empty() ? Campo55Pedido(sBloco, bSenhaOnline) : stChip.sCampo55;
  sDados += Digitos(sCampo55.size() / 2, 3);
  sDados += sCampo55;
  sDados += Digitos(0, 3);
  return {kStatusOk, sDados, false};
}

// "FNC": the card's final decision (approved when the host answered and approved), the data for the
// host and no issuer script results.
RespostaAparelho ResponderFimChip(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa) {
  if (vsBlocos.size() != 2 || !ListaDeTagsValida(vsBlocos[1])) return Recusa(kStatusParametroInvalido);
  const std::string& sBloco = vsBlocos[0];
  const auto iBytes55 = NumeroEm(sBloco, kPosTamCampo55Fim, 3);
  if (!iBytes55) return Recusa(kStatusParametroInvalido);
  const std::size_t iPosDadosRede = kPosTamCampo55Fim + 3 + 2 * *iBytes55;
  const auto iTamDadosRede = NumeroEm(sBloco, iPosDadosRede, 3);
  if (!iTamDadosRede || sBloco.size() != iPosDadosRede + 3 + *iTamDadosRede) return Recusa(kStatusParametroInvalido);

  const bool bHostAprovou = sBloco.substr(kPosStatusHost, 1) == kStatusHostRespondeu &&
                            sBloco.substr(kPosCodigoResposta, 2) == kCodigoRespostaAprovada;
  const std::string_view sDecisao = OuPadrao(pessoa.chip.sDecisaoFinal, bHostAprovou ? kAprovada : kNegada);
  const std::string sParaHost = Tlv("9F27", sDecisao == kAprovada ? kCertificadoTransacao : kRecusa) +
                                Tlv("9F26", kCriptogramaFinal) + Tlv("95", kTvr);
  const std::string& sScripts = pessoa.chip.sScriptsEmissor;
  return {kStatusOk,
          std::string(sDecisao) + Digitos(sParaHost.size() / 2, 3) + sParaHost + Digitos(sScripts.size() / 2, 2) + sScripts,
          false};
}

// "ENB": the encrypted block.
RespostaAparelho ResponderCifra(const std::vector<std::string>& vsBlocos) {
  if (vsBlocos.size() != 1 || vsBlocos.front().size() != kTamEntradaCifra) return Recusa(kStatusParametroInvalido);
  return {kStatusOk, std::string(kBlocoCifradoPadrao), false};
}

// "GDU": the key serial number of the DUKPT key, blanks when the mode is not DUKPT.
RespostaAparelho ResponderDukpt(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa) {
  if (vsBlocos.size() != 1 || vsBlocos.front().size() != kTamEntradaDukpt) return Recusa(kStatusParametroInvalido);
  return {kStatusOk, Ksn(pessoa, vsBlocos.front()[kPosModoSenha]), false};
}

// "DWK": the working key is taken; nothing comes back.
RespostaAparelho ResponderChaveTrabalho(const std::vector<std::string>& vsBlocos) {
  if (vsBlocos.size() != 1) return Recusa(kStatusParametroInvalido);
  const std::size_t iEsperado = vsBlocos.front().starts_with('1') ? kTamChaveTrabalho : kTamChaveTrabalhoOutra;
  if (vsBlocos.front().size() != iEsperado) return Recusa(kStatusParametroInvalido);
  return {kStatusOk, {}, false};
}

// "CHP": a command for the card (operations 2 and 3) answers the card's status word with its byte count;
// the other operations (power the card on or off) answer nothing.
RespostaAparelho ResponderChipDireto(const std::vector<std::string>& vsBlocos) {
  if (vsBlocos.size() != 1 || vsBlocos.front().size() < 5) return Recusa(kStatusParametroInvalido);
  const char cOperacao = vsBlocos.front()[1];
  if (cOperacao != kOperacaoComando && cOperacao != kOperacaoComandoComSenha) return {kStatusOk, Digitos(0, 3), false};
  return {kStatusOk, Digitos(kRespostaCartaoOk.size() / 2, 3) + std::string(kRespostaCartaoOk), false};
}

// "CKE": the scenario's event; otherwise the card presented when its kind is watched, else a key when
// keys are watched. Flags: key, stripe, chip, contactless.
RespostaAparelho ResponderEvento(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa) {
  if (vsBlocos.size() != 1 || vsBlocos.front().size() < 3) return Recusa(kStatusParametroInvalido);
  const std::string sFlags = vsBlocos.front() + std::string(4 - std::min<std::size_t>(4, vsBlocos.front().size()), '0');
  const Cartao stCartao = CartaoApresentado(pessoa);
  std::optional<Evento> evento = pessoa.evento;
  if (!evento) {
    const Evento eDoCartao = stCartao.eTipo == TipoCartao::Magnetico ? Evento::Magnetico
                             : stCartao.eTipo == TipoCartao::Chip    ? Evento::Chip
                                                                     : Evento::SemContato;
    if (sFlags[FlagDoEvento(eDoCartao)] == kSim)
      evento = eDoCartao;
    else if (sFlags[FlagDoEvento(Evento::Tecla)] == kSim)
      evento = Evento::Tecla;
    else
      return Recusa(kStatusParametroInvalido);
  }
  switch (*evento) {
    case Evento::Tecla:
      return {kStatusOk, kEventoTecla + Digitos(static_cast<std::size_t>(pessoa.tecla.value_or(Tecla::Entra)), 2), false};
    case Evento::Magnetico: {
      const Cartao stTarja = stCartao.eTipo == TipoCartao::Magnetico ? stCartao : CompletarCartao(Cartao{});
      return {kStatusOk, kEventoMagnetico + MontarTrilhas(stTarja), false};
    }
    case Evento::Chip: return {kStatusOk, kEventoChip + std::string(kCartaoPresente), false};
    case Evento::SemContato: break;
  }
  return {kStatusOk, kEventoSemContato + std::string(kCartaoPresente), false};
}

// "GEN": echoes the command's data, its length first, as the answer of a command the PIN pad ran.
RespostaAparelho ResponderGenerico(const std::vector<std::string>& vsBlocos) {
  if (vsBlocos.size() != 1) return Recusa(kStatusParametroInvalido);
  const std::string& sBloco = vsBlocos.front();
  const auto iTam = NumeroEm(sBloco, kPosTamGenerico, 3);
  if (!iTam || sBloco.size() != kPosTamGenerico + 3 + *iTam) return Recusa(kStatusParametroInvalido);
  return {kStatusOk, sBloco.substr(kPosTamGenerico), false};
}

}  // namespace pinpadvirtual
