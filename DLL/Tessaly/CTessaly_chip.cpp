// Chip processing: the card's risk management and cardholder verification (start and poll) and the end
// of the chip processing with the host's answer. Texts handed to the host are allocated here and
// released with _LiberaTexto.
#include <algorithm>
#include <array>
#include <cstring>

#include "Comum/Cseguranca.h"
#include "DLL/Tessaly/CTessaly.h"
#include "DLL/Tessaly/Campos.h"
#include "DLL/Tessaly/OperacoesTessaly.h"
#include "DLL/Tessaly/TabelaPinvex.h"

namespace tessaly {
namespace {

// Runs the second half of a chip sale through the Pinvex function table: PP_StartGoOnChip starts
// the step, PP_GoOnChip fetches its decision and field 55, and PP_FinishChip passes in the host's
// answer. Each method asks Inicia first, leaves with RET_PINVEX_AUSENTE when that fails, builds
// fixed-position text for Pinvex, cuts the reply up by position and returns through Conclui.
// Variable lists travel as a length in bytes followed by twice as many hexadecimal characters.
// Outputs are written only on RET_OK, and the trace helpers hide or mask the key, the encrypted
// PIN and the EMV data.
constexpr int MAX_BYTES_LISTA = 999;  // three digits of length
// The three length digits stand at 42 to 44 and the text starts right behind them at 45, so the
// two positions have to move together.
constexpr std::size_t POS_TAM_BIT55 = 42;
constexpr std::size_t POS_BIT55 = 45;
// A block with length zero and no text behind it, used for the acquirer data and for an empty tag
// list.
constexpr std::string_view BLOCO_VAZIO = "000";

constexpr const char* TRACE_INICIO_CHIP = "Tessa-PP_StartGoOnChip(...........)";
// TraceGoOnChip pairs these formats with its values by index, so a new entry needs its value at
// the same place there. Each format takes one text argument.
constexpr const char* TRACE_CAMPO_ENTRADA[] = {
    "Tessa-stParamInput->NovoValorTransacao       = %s", "Tessa-stParamInput->ValorSaque               = %s",
    "Tessa-stParamInput->ResultadoDaConsulta      = %s", "Tessa-stParamInput->ObrigatoriedadeDeConexao = %s",
    "Tessa-stParamInput->RequerimentoSenha        = %s", "Tessa-stParamInput->ModoCriptografia         = %s",
    "Tessa-stParamInput->IndiceMasterKey          = %s", "Tessa-stParamInput->WorkingKey               = %s",
    "Tessa-stParamInput->GerenciamentoRiscoEMV    = %s", "Tessa-stParamInput->TerminalFloorLimit       = %s",
    "Tessa-stParamInput->TargetPercentage         = %s", "Tessa-stParamInput->ThresholdValue           = %s",
    "Tessa-stParamInput->MaximumTarget            = %s", "Tessa-stParamInput->TamDadosRedeAdquirente   = %s"};
constexpr const char* TRACE_TAM_TAGS = "Tessa-stParamInput->iTamTags                 = %d";
constexpr const char* TRACE_TAGS = "Tessa-stParamInput->Tags                     = %s";
constexpr const char* TRACE_TAM_TAGS_OPC = "Tessa-stParamInput->iTamTagsOpt              = %d";
constexpr const char* TRACE_TAGS_OPC = "Tessa-stParamInput->TagsOptAux               = %s";
constexpr const char* TRACE_RETORNO_INICIO_CHIP = "Tessa-retorno de StartGoOnChip    = %d";

constexpr const char* TRACE_SAIDA_CHIP = "Tessa-PP_GoOnChip(...........)";
// Paired by index with the values in TraceSaidaGoOnChip; order matters as much as number.
constexpr const char* TRACE_CAMPO_SAIDA[] = {
    "Tessa-stParamOutput->DecisaoTomada             = %s", "Tessa-stParamOutput->PedirAssinaturaEmPapel    = %s",
    "Tessa-stParamOutput->SenhaVerificadaOffline    = %s", "Tessa-stParamOutput->NroApresentacoesInvalidas = %s",
    "Tessa-stParamOutput->SenhaBloqueada            = %s", "Tessa-stParamOutput->VerificarSenhaOnline      = %s",
    "Tessa-stParamOutput->SenhaCriptografada        = %s", "Tessa-stParamOutput->KeySerialNumberAndCounter = %s"};
constexpr const char* TRACE_TAM_BIT55_SAIDA = "Tessa-stParamOutput->iTamBit55                 = %d";
constexpr const char* TRACE_BIT55_SAIDA = "Tessa-stParamOutput->pcBit55                   = %s";
constexpr const char* TRACE_TAM_DADOS_REDE_SAIDA = "Tessa-stParamOutput->iTamDadosRedeAdquirente   = %d";
constexpr const char* TRACE_DADOS_REDE_VAZIO = "Tessa-stParamOutput->pcDadosRedeAdquirente     =";
constexpr const char* TRACE_RETORNO_GO_ON_CHIP = "Tessa-retorno de GoOnChip    = %d";

constexpr const char* TRACE_FIM_CHIP = "Tessa-PP_FinishChip";
constexpr const char* TRACE_STATUS_HOST = "Tessa-psInput.StatusComunicacaoComHost     = %s";
constexpr const char* TRACE_TIPO_EMISSOR = "Tessa-psInput.TipoEmissor                  = %s";
constexpr const char* TRACE_CODIGO_RESPOSTA = "Tessa-psInput.AuthorizationResponseCode    = %s";
constexpr const char* TRACE_TAM_BIT55 = "Tessa-iTamBit55               = %d";
constexpr const char* TRACE_BIT55 = "Tessa-pcBit55                 = %s";
constexpr const char* TRACE_TAM_DADOS_REDE = "Tessa-iTamDadosRedeAdquirente = %d";
constexpr const char* TRACE_TAM_TAGS_FIM = "Tessa-iTamTags(em bytes)     = %i";
constexpr const char* TRACE_TAGS_FIM = "Tessa-pcTagsAux              = %s";
constexpr const char* TRACE_DECISAO = "Tessa-*DecisaoTomada     = %i";
constexpr const char* TRACE_TAM_DADOS_REQ = "Tessa-*iTamDadosReq     = %i";
constexpr const char* TRACE_DADOS_REQ = "Tessa-*pcDadosReq     = %s";
constexpr const char* TRACE_TAM_SCRIPTS = "Tessa-*iTamIssuerScriptResults     = %i";
constexpr const char* TRACE_SCRIPTS = "Tessa-*pcIssuerScriptResults     = %s";
constexpr const char* TRACE_RETORNO_FIM = "Tessa-retorno de PP_FinishChip    = %d";

// The hexadecimal text of a list of iBytes bytes: at most 2 x iBytes characters of pcTexto, and never past
// its terminator; a length outside 0..999 or a shorter text is cut to what fits and is there.
std::string HexaDaLista(int iBytes, const char* pcTexto) {
  // A missing list is no error: it becomes an empty text, which TextoDaLista turns into "000". The
  // test also keeps a negative count from becoming a huge size in the cast below.
  if (pcTexto == nullptr || iBytes <= 0) return std::string();
  // The cap comes before the doubling, so 2 * iLimite is at most 1998 and cannot overflow,
  // whatever count the host passes.
  const int iLimite = std::min(iBytes, MAX_BYTES_LISTA);
  std::string sHexa = TextoAteZero(pcTexto, static_cast<std::size_t>(2 * iLimite));
  // Drops a lone last digit, since two characters make one byte. With iBytes = 4 and the text
  // "9F270", five characters are found and "9F27" is kept, which TextoDaLista sends as "0029F27".
  // An odd text would be one character longer than its length field says and shift whatever
  // follows it.
  sHexa.resize(sHexa.size() & ~std::size_t{1});
  return sHexa;
}

// A list as Pinvex takes it: its length in bytes in three digits and its hexadecimal text.
std::string TextoDaLista(const std::string& sHexa) { return Decimal(static_cast<int>(sHexa.size() / 2), 3) + sHexa; }

// A blank area for Pinvex's answer: a short answer leaves blanks, never old or undefined bytes.
using AreaResposta = std::array<char, TAM_AREA_RESPOSTA + 1>;
// The area has one byte more than TAM_AREA_RESPOSTA for the terminator at its end. PP_GoOnChip
// does not use this: it needs a zeroed area to find where the answer stops.
void PreparaArea(AreaResposta& acArea) {
  acArea.fill(' ');
  acArea.back() = '\0';
}

}  // namespace

// The record comes by value, so the host's copy stays as it was. Both tag lists are cut to whole
// bytes once, and the same cut texts go to the trace and to Pinvex; the counts in the trace are
// those the host gave, which may be larger.
int CTessaly::PP_StartGoOnChip(PP_STARTGOONCHIP_PARAM stParamInput) {
  // The function's address goes in as a plain pointer so that one Inicia serves every signature.
  // When it returns false the method leaves before the Pinvex pointer is called.
  if (!Inicia(OP_START_GO_ON_CHIP, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_StartGoOnChip)))
    return RET_PINVEX_AUSENTE;
  TraceGoOnChip(stParamInput);
  const std::string sTags = HexaDaLista(stParamInput.iTamTags, stParamInput.Tags);
  const std::string sTagsOpcionais = HexaDaLista(stParamInput.iTamTagsOpt, stParamInput.TagsOptAux);
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_TAGS, stParamInput.iTamTags);
    pTrace->Print(NIVEL_DADOS, TRACE_TAGS, sTags.c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_TAGS_OPC, stParamInput.iTamTagsOpt);
    pTrace->Print(NIVEL_DADOS, TRACE_TAGS_OPC, sTagsOpcionais.c_str());
  }
  // The temporary strings behind both c_str() calls live until the whole call has returned, so the
  // pointers stay valid for Pinvex; storing them for later use would not work.
  const int iRetorno = Pinvex().pPP_StartGoOnChip(stParamInput.NovoValorTransacao, TextoDaLista(sTags).c_str(),
                                                  TextoDaLista(sTagsOpcionais).c_str());
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_INICIO_CHIP, iRetorno);
  return Conclui(iRetorno);
}

// Writes the input record field by field. The eighth value is DADO_OCULTO in place of WorkingKey,
// so the key does not reach the trace. The tag lists are left to the caller, which has them
// already cut to length.
void CTessaly::TraceGoOnChip(const PP_STARTGOONCHIP_PARAM& e) {
  if (!pTrace) return;
  pTrace->Print(NIVEL_DADOS, "%s", TRACE_INICIO_CHIP);
  const std::string asValores[] = {
      Texto(e.NovoValorTransacao), Texto(e.ValorSaque),         Texto(e.ResultadoDaConsulta),
      Texto(e.ObrigatoriedadeDeConexao), Texto(e.RequerimentoSenha), Texto(e.ModoCriptografia),
      Texto(e.IndiceMasterKey),    DADO_OCULTO,                 Texto(e.GerenciamentoRiscoEMV),
      Texto(e.TerminalFloorLimit), Texto(e.TargetPercentage),   Texto(e.ThresholdValue),
      Texto(e.MaximumTarget),      Texto(e.TamDadosRedeAdquirente)};
  // Catches a field added on one side only, but not two fields swapped: the order has to be
  // checked by eye.
  static_assert(std::size(asValores) == std::size(TRACE_CAMPO_ENTRADA));
  for (std::size_t i = 0; i < std::size(asValores); ++i)
    pTrace->Print(NIVEL_DADOS, TRACE_CAMPO_ENTRADA[i], asValores[i].c_str());
}

// Takes the answer apart only on RET_OK; with any other code the record, the lengths and the field
// 55 pointer keep what the host had in them. Every output except psMsgNotify is tested for null
// before use. pcDadosRedeAdquirente is not written at all, so the host has to go by the length of
// 0.
int CTessaly::PP_GoOnChip(PP_GOONCHIP_PARAM* stParamOutput, int* iTamBit55, char** pcBit55,
                          int* iTamDadosRedeAdquirente, char** /*pcDadosRedeAdquirente*/, char* psMsgNotify) {
  if (!Inicia(OP_GO_ON_CHIP, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GoOnChip)))
    return RET_PINVEX_AUSENTE;
  // A zeroed area shows where the answer ends (Pinvex writes no terminator); the decision record gets
  // blanks where a short answer did not reach.
  AreaResposta acResposta{};
  const int iRetorno = Pinvex().pPP_GoOnChip(acResposta.data(), psMsgNotify);
  // Called for every return code, not just RET_OK, and before the answer is read.
  TerminaNotificacao(iRetorno, psMsgNotify);
  if (iRetorno == RET_OK) {
    const auto iTamResposta =
        static_cast<std::size_t>(std::find(acResposta.begin(), acResposta.end(), '\0') - acResposta.begin());
    // Has to come after iTamResposta is measured: once the zeros are blanks, the end of a short
    // answer can no longer be found. Only the 45 characters ahead of field 55 are changed.
    std::replace(acResposta.begin(), acResposta.begin() + POS_BIT55, '\0', ' ');
    PP_GOONCHIP_PARAM stDecisao;
    std::memcpy(&stDecisao, acResposta.data(), sizeof stDecisao);
    // Field 55 is what its length says, but never more than the answer carries.
    const std::size_t iCaracteres55 =
        std::min(2 * static_cast<std::size_t>(NumeroDoCampo(acResposta.data() + POS_TAM_BIT55, 3)),
                 iTamResposta > POS_BIT55 ? iTamResposta - POS_BIT55 : 0);
    // With "010" at position 42 and 65 characters received, min(20, 65 - 45) gives 20. With "030"
    // the field claims 60 characters but still gives the 20 that came. An answer of 45 characters
    // or fewer gives an empty text.
    const std::string sBit55(acResposta.data() + POS_BIT55, iCaracteres55);
    if (stParamOutput) *stParamOutput = stDecisao;
    // This length counts hexadecimal characters, whereas PP_FinishChip takes its iTamBit55 in
    // bytes. Ten bytes are reported here as 20.
    if (iTamBit55) *iTamBit55 = static_cast<int>(iCaracteres55);
    // Allocates even when field 55 is empty, so after RET_OK the host has a text to release
    // whenever it passed a pointer.
    if (pcBit55) *pcBit55 = NovoTexto(sBit55);
    // The acquirer's data after field 55 is not read: the host gets none from this step.
    if (iTamDadosRedeAdquirente) *iTamDadosRedeAdquirente = 0;
    TraceSaidaGoOnChip(stDecisao, sBit55);
  }
  if (pTrace) pTrace->Print(NIVEL_FLUXO, TRACE_RETORNO_GO_ON_CHIP, iRetorno);
  return Conclui(iRetorno);
}

// Takes field 55 as a separate text because it is not part of the decision record.
// SenhaCriptografada is replaced by DADO_OCULTO and field 55 goes through MascaraEmv before
// printing.
void CTessaly::TraceSaidaGoOnChip(const PP_GOONCHIP_PARAM& s, const std::string& sBit55) {
  if (!pTrace) return;
  pTrace->Print(NIVEL_DADOS, "%s", TRACE_SAIDA_CHIP);
  const std::string asValores[] = {Texto(s.DecisaoTomada),          Texto(s.PedirAssinaturaEmPapel),
                                   Texto(s.SenhaVerificadaOffline), Texto(s.NroApresentacoesInvalidas),
                                   Texto(s.SenhaBloqueada),         Texto(s.VerificarSenhaOnline),
                                   DADO_OCULTO,                    Texto(s.KeySerialNumberAndCounter)};
  static_assert(std::size(asValores) == std::size(TRACE_CAMPO_SAIDA));
  for (std::size_t i = 0; i < std::size(asValores); ++i)
    pTrace->Print(NIVEL_DADOS, TRACE_CAMPO_SAIDA[i], asValores[i].c_str());
  pTrace->Print(NIVEL_DADOS, TRACE_TAM_BIT55_SAIDA, static_cast<int>(sBit55.size()));
  pTrace->Print(NIVEL_DADOS, TRACE_BIT55_SAIDA, Cseguranca::MascaraEmv(sBit55).c_str());
  pTrace->Print(NIVEL_DADOS, TRACE_TAM_DADOS_REDE_SAIDA, 0);
  pTrace->Print(NIVEL_DADOS, "%s", TRACE_DADOS_REDE_VAZIO);
}

// Sends two texts, the request (record, field 55, empty acquirer block) and the tag list, and
// reads one answer with three parts. The acquirer data is not forwarded; its length is only
// traced. Both input lengths are in bytes.
int CTessaly::PP_FinishChip(PP_FINISHCHIP_PARAM psInput, int iTamBit55, const char* pcBit55,
                            int iTamDadosRedeAdquirente, const char* /*pcDadosRedeAdquirente*/, int iTamTags,
                            const char* pcTags, int* DecisaoTomada, int* iTamDadosReq, char** pcDadosReq,
                            int* iTamIssuerScriptResults, char** pcIssuerScriptResults) {
  if (!Inicia(OP_FINISH_CHIP, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_FinishChip)))
    return RET_PINVEX_AUSENTE;
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_FIM_CHIP);
    pTrace->Print(NIVEL_DADOS, TRACE_STATUS_HOST, Texto(psInput.StatusComunicacaoComHost).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_TIPO_EMISSOR, Texto(psInput.TipoEmissor).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_CODIGO_RESPOSTA, Texto(psInput.AuthorizationResponseCode).c_str());
  }
  const std::string sBit55 = HexaDaLista(iTamBit55, pcBit55);
  // Copies the record byte for byte, so its field order and sizes are the layout Pinvex receives.
  // With iTamBit55 = 2 and the text "ABCD", the record is followed by "002ABCD" and then "000".
  std::string sRequisicao(reinterpret_cast<const char*>(&psInput), sizeof psInput);
  sRequisicao += TextoDaLista(sBit55);
  sRequisicao += BLOCO_VAZIO;  // no acquirer data
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_BIT55, iTamBit55);
    if (!sBit55.empty()) pTrace->Print(NIVEL_DADOS, TRACE_BIT55, Cseguranca::MascaraEmv(sBit55).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_DADOS_REDE, iTamDadosRedeAdquirente);
  }
  const std::string sTags = HexaDaLista(iTamTags, pcTags);
  const std::string sListaTags = sTags.empty() ? std::string(BLOCO_VAZIO) : TextoDaLista(sTags);
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_TAGS_FIM, iTamTags);
    pTrace->Print(NIVEL_DADOS, TRACE_TAGS_FIM, sListaTags.c_str());
  }

  AreaResposta acResposta;
  // Must run before the call, because the array starts with undefined contents.
  PreparaArea(acResposta);
  const int iRetorno = Pinvex().pPP_FinishChip(sRequisicao.c_str(), sListaTags.c_str(), acResposta.data());
  if (iRetorno == RET_OK) {
    // Decision (1 digit), data for the host (3 digits of bytes and its text), issuer script results (2
    // digits of bytes and its text). Every length has at most 999 bytes, so the area always holds them.
    const char* pcCampo = acResposta.data();
    // Each part's position depends on the lengths before it, so the order of these reads is fixed.
    // "1002ABCD01EE" gives decision 1, two bytes "ABCD" and one script byte "EE". The longest
    // answer ends after 1 + 3 + 1998 + 2 + 198 = 2202 characters.
    const int iDecisao = NumeroDoCampo(pcCampo, 1);
    pcCampo += 1;
    const int iBytesReq = NumeroDoCampo(pcCampo, 3);
    pcCampo += 3;
    const std::string sDadosReq(pcCampo, static_cast<std::size_t>(2 * iBytesReq));
    pcCampo += sDadosReq.size();
    const int iBytesScripts = NumeroDoCampo(pcCampo, 2);
    pcCampo += 2;
    const std::string sScripts(pcCampo, static_cast<std::size_t>(2 * iBytesScripts));

    if (DecisaoTomada) *DecisaoTomada = iDecisao;
    if (iTamDadosReq) *iTamDadosReq = iBytesReq;
    // An empty part gives a null pointer rather than an allocated empty text, unlike field 55 in
    // PP_GoOnChip. The same holds for the script results below.
    if (pcDadosReq) *pcDadosReq = iBytesReq > 0 ? NovoTexto(sDadosReq) : nullptr;
    if (iTamIssuerScriptResults) *iTamIssuerScriptResults = iBytesScripts;
    if (pcIssuerScriptResults) *pcIssuerScriptResults = iBytesScripts > 0 ? NovoTexto(sScripts) : nullptr;
    if (pTrace) {
      pTrace->Print(NIVEL_DADOS, TRACE_DECISAO, iDecisao);
      pTrace->Print(NIVEL_DADOS, TRACE_TAM_DADOS_REQ, iBytesReq);
      if (iBytesReq > 0) pTrace->Print(NIVEL_DADOS, TRACE_DADOS_REQ, Cseguranca::MascaraEmv(sDadosReq).c_str());
      pTrace->Print(NIVEL_DADOS, TRACE_TAM_SCRIPTS, iBytesScripts);
      if (iBytesScripts > 0) pTrace->Print(NIVEL_DADOS, TRACE_SCRIPTS, sScripts.c_str());
    }
  }
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_FIM, iRetorno);
  return Conclui(iRetorno);
}

}  // namespace tessaly
