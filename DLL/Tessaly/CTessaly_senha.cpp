// PIN entry, the PIN pad's keys and the generic commands. The caller's ABECS records go to Pinvex as they
// are; the trace shows them field by field and never shows a PIN block.
#include <algorithm>
#include <array>
#include <cstring>

#include "Comum/Cseguranca.h"
#include "DLL/Tessaly/CTessaly.h"
#include "DLL/Tessaly/Campos.h"
#include "DLL/Tessaly/Gravacao.h"
#include "DLL/Tessaly/OperacoesTessaly.h"
#include "DLL/Tessaly/TabelaPinvex.h"

namespace tessaly {
namespace {

// Index of the output area after Split: DadosGravados in PP_DefineWKPAN writes the Modalidade
// character as item 0 and the area as item 1. Change both together.
constexpr std::size_t ITEM_SAIDA_REPRODUZIDA = 1;

constexpr const char* TRACE_INICIO_SENHA = "Tessa-PP_StartGetPIN(PP_STARTGETPIN_PARAM  stInput)";
constexpr const char* TRACE_MODO = "Tessa-stInput.ModoCriptografia     = %s";
constexpr const char* TRACE_INDICE = "Tessa-stInput.IndiceMasterKey      = %s";
constexpr const char* TRACE_WORKING_KEY = "Tessa-stInput.WorkingKey           = %s";
constexpr const char* TRACE_TAM_PAN = "Tessa-stInput.TamPAN               = %s";
constexpr const char* TRACE_PAN = "Tessa-stInput.PAN                  = %s";
constexpr const char* TRACE_QTD_DADOS = "Tessa-stInput.QtdDadosParaCapturar = %s";
constexpr const char* TRACE_TAM_MINIMO = "Tessa-CP-TamanhoMinimo         = %s";
constexpr const char* TRACE_TAM_MAXIMO = "Tessa-CP-TamanhoMaximo         = %s";
constexpr const char* TRACE_MENSAGEM = "Tessa-CP-Mensagem Display      = %s";
constexpr const char* TRACE_RETORNO_INICIO_SENHA = "Tessa-retorno de PP_StartGetPIN         = %d";

constexpr const char* TRACE_SENHA = "Tessa-PP_GetPIN(PP_GETPIN_PARAM *stOutput   , char * psMsgNotify";
constexpr const char* TRACE_SENHA_CRIPTOGRAFADA = "Tessa-stOutput->SenhaCriptografada            = %s";
constexpr const char* TRACE_KSN = "Tessa-stOutput->KeySerialNumberAndCounter     = %s";
// The width of 32 only pads a shorter text on the left; it does not cut a longer one. The limit
// comes from TextoAteZero in PP_GetPIN.
constexpr const char* TRACE_NOTIFICACAO = "Tessa-psMsgNotify                             = %32s";
constexpr const char* TRACE_RETORNO_SENHA = "Tessa-retorno de PP_GetPIN         = %d";

constexpr const char* TRACE_CRIPTOGRAFA = "Tessa-PP_EncryptBuffer(PP_ENCRYPTBUFFER_PARAM  stInput , char * psOutput)";
constexpr const char* TRACE_CRIPTOGRAFA_MODO = "Tessa-stInput.ModoCriptografia = %s";
constexpr const char* TRACE_CRIPTOGRAFA_INDICE = "Tessa-stInput.IndiceMasterKey = %s";
constexpr const char* TRACE_CRIPTOGRAFA_CHAVE = "Tessa-stInput.WorkingKey = %s";
constexpr const char* TRACE_RETORNO_CRIPTOGRAFA = "Tessa-retorno de PP_EncryptBuffer    = %d";

constexpr const char* TRACE_DUKPT = "Tessa-PP_GetDUKPT(PP_GETDUKPT_PARAM stInput , char * psOutput)";
constexpr const char* TRACE_DUKPT_MODO = "Tessa-stInput.ModoCriptografia = %s";
constexpr const char* TRACE_DUKPT_INDICE = "Tessa-stInput.IndiceMasterKey  = %s";
constexpr const char* TRACE_RETORNO_DUKPT = "Tessa-retorno de PP_GetDUKPT    = %d";

constexpr const char* TRACE_WKPAN = "Tessa-PP_DefineWKPAN(..........)";
constexpr const char* TRACE_MODALIDADE = "Tessa-Modalidade              = %c";
constexpr const char* TRACE_WKPAN_MODO = "Tessa-Modo Criptografia     = %c";
// The two index characters are passed one by one with %c, so the field needs no terminating zero.
constexpr const char* TRACE_WKPAN_INDICE = "Tessa-Indice da Masterkey   = %c %c";
constexpr const char* TRACE_RETORNO_WKPAN = "Tessa-retorno de DefineWKPAN  = %d";
// The Modalidade value for which PP_DefineWKPAN traces the fields of Modalidade1.
constexpr char MODALIDADE_CHAVE = '1';

constexpr const char* TRACE_GENERICO = "Tessa-StartGenericCmd(PP_STARTGENERICCMD stInput)";
constexpr const char* TRACE_K1_TKM = "Tessa-stInput->IndiceTKM            = %s";
constexpr const char* TRACE_K1_SLOT = "Tessa-stInput->IndiceSlotDUKPT      = %s";
constexpr const char* TRACE_K1_USO = "Tessa-stInput->UsoChaveDUKPT        = %c";
constexpr const char* TRACE_K3_TIPO = "Tessa-stInput->Tipo de Chave        = %c";
constexpr const char* TRACE_K3_CHAVE = "Tessa-stInput->Chave                = %c";
constexpr const char* TRACE_K3_INICIAL = "Tessa-stInput->IndiceInicial        = %s";
constexpr const char* TRACE_K3_FINAL = "Tessa-stInput->IndiceFinal          = %s";
constexpr const char* TRACE_ILKSN = "Tessa-stInput->ILKSN                = %s";
constexpr const char* TRACE_IPEK = "Tessa-stInput->IPEK                 = %s";
constexpr const char* TRACE_CHKVAL = "Tessa-stInput->ChkVal               = %s";
constexpr const char* TRACE_RETORNO_INICIO_GENERICO = "Tessa-retorno de PP_StartGenericCMD   = %d";
constexpr const char* TRACE_RETORNO_GENERICO = "Tessa-retorno de PP_GenericCMD          = %d";
constexpr const char* TRACE_SAIDA_GENERICO = "Tessa-GenericCmd(PP_GENERICCMD *psOutput,char *psMsgNotify)";
constexpr const char* TRACE_TAM_DADOS_GENERICO = "Tessa-stOutput->TamanhoDados            = %s";
constexpr const char* TRACE_DADOS_GENERICO = "Tessa-stOutput->Dados                   = %s";

// Positions of the generic command request that the trace knows.
constexpr std::size_t POS_CODIGO_GENERICO = 5;
constexpr std::string_view CODIGO_K1 = "K1";
constexpr std::string_view CODIGO_K3 = "K3";

// Copies exactly iTam characters, so the area needs no terminating zero. Nothing checks the
// bounds: iPos + iTam must stay inside the area.
std::string Trecho(const char* pcArea, std::size_t iPos, std::size_t iTam) { return std::string(pcArea + iPos, iTam); }

}  // namespace

// Starts the PIN capture; the answer is fetched with PP_GetPIN. The record goes to Pinvex as plain
// characters, so its fields must keep their order and widths.
int CTessaly::PP_StartGetPIN(PP_STARTGETPIN_PARAM stInput) {
  // Pinvex functions have different signatures, so the pointer goes to Inicia untyped. When Inicia
  // refuses, the method leaves before the function is called.
  if (!Inicia(OP_START_GET_PIN, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_StartGetPIN)))
    return RET_PINVEX_AUSENTE;
  // Traced before the call, so the request is on record even if Pinvex does not come back.
  TraceStartGetPIN(stInput);
  const int iRetorno = Pinvex().pPP_StartGetPIN(reinterpret_cast<const char*>(&stInput));
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_INICIO_SENHA, iRetorno);
  return Conclui(iRetorno);
}

// Writes the request without its secrets: the working key is replaced by DADO_OCULTO and the card
// number goes through MascaraCartao. A new line for this record has to keep to that.
void CTessaly::TraceStartGetPIN(const PP_STARTGETPIN_PARAM& e) {
  if (!pTrace) return;
  pTrace->Print(NIVEL_DADOS, "%s", TRACE_INICIO_SENHA);
  pTrace->Print(NIVEL_DADOS, TRACE_MODO, Texto(e.ModoCriptografia).c_str());
  pTrace->Print(NIVEL_DADOS, TRACE_INDICE, Texto(e.IndiceMasterKey).c_str());
  pTrace->Print(NIVEL_DADOS, TRACE_WORKING_KEY, DADO_OCULTO);
  pTrace->Print(NIVEL_DADOS, TRACE_TAM_PAN, Texto(e.TamPAN).c_str());
  pTrace->Print(NIVEL_DADOS, TRACE_PAN, Cseguranca::MascaraCartao(Texto(e.PAN)).c_str());
  pTrace->Print(NIVEL_DADOS, TRACE_QTD_DADOS, Texto(e.QtdDadosParaCapturar).c_str());
  // One digit: never more entries than the record holds.
  const int iEntradas = NumeroDoCampo(e.QtdDadosParaCapturar);
  // The count comes from the request itself: with '2', entries 0 and 1 are traced, and with '0'
  // none.
  for (int i = 0; i < iEntradas; ++i) {
    const PP_DADOCAPTURA& stDado = e.DadosParaCapturar[i];
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_MINIMO, Texto(stDado.TamanhoMinimo).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_MAXIMO, Texto(stDado.TamanhoMaximo).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_MENSAGEM, Texto(stDado.Mensagem).c_str());
  }
}

// Fetches the result of the PIN capture. RET_PROCESSANDO means there is no result yet; stOutput is
// written only on RET_OK. The notification differs: Pinvex gets the caller's psMsgNotify directly.
int CTessaly::PP_GetPIN(PP_GETPIN_PARAM* stOutput, char* psMsgNotify) {
  if (!Inicia(OP_GET_PIN, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GetPIN))) return RET_PINVEX_AUSENTE;
  // Pinvex answers into this local area and not into stOutput, so a call that fails or is still in
  // progress leaves the host's record untouched.
  std::array<char, TAM_AREA_RESPOSTA> acResposta{};
  const int iRetorno = Pinvex().pPP_GetPIN(acResposta.data(), psMsgNotify);
  TerminaNotificacao(iRetorno, psMsgNotify);
  // An unfinished call leaves a single line at flow level, so repeated calls do not fill the trace
  // with the whole record, and nothing is copied.
  if (iRetorno == RET_PROCESSANDO) {
    if (pTrace) pTrace->Print(NIVEL_FLUXO, TRACE_RETORNO_SENHA, iRetorno);
    return Conclui(iRetorno);
  }
  // Only the record's own size is copied; whatever Pinvex wrote beyond it stays in the local area.
  // With a null stOutput the answer is dropped, but the return code still reaches the caller.
  if (iRetorno == RET_OK && stOutput) std::memcpy(stOutput, acResposta.data(), sizeof *stOutput);
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_SENHA);
    pTrace->Print(NIVEL_DADOS, TRACE_SENHA_CRIPTOGRAFADA, DADO_OCULTO);
    // The formats with %s need a real string, so a null pointer is turned into an empty one, here
    // and for the notification below.
    const std::string sKsn = stOutput ? Texto(stOutput->KeySerialNumberAndCounter) : std::string();
    pTrace->Print(NIVEL_DADOS, TRACE_KSN, sKsn.c_str());
    const std::string sAviso = psMsgNotify ? TextoAteZero(psMsgNotify, TAM_NOTIFICACAO) : std::string();
    pTrace->Print(NIVEL_DADOS, TRACE_NOTIFICACAO, sAviso.c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_SENHA, iRetorno);
  }
  return Conclui(iRetorno);
}

// Completes in one call, without the RET_PROCESSANDO step of PP_GetPIN.
int CTessaly::PP_EncryptBuffer(PP_ENCRYPTBUFFER_PARAM stInput, char* psOutput) {
  if (!Inicia(OP_ENCRYPT_BUFFER, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_EncryptBuffer)))
    return RET_PINVEX_AUSENTE;
  // The lambda must write to the pcArea it is given, not to psOutput: PelaAreaDeTrabalho receives
  // the host's buffer and the output size separately and stands between the two.
  const int iRetorno = PelaAreaDeTrabalho(psOutput, TAM_SAIDA_ENCRYPTBUFFER, [&](char* pcArea) {
    return Pinvex().pPP_EncryptBuffer(reinterpret_cast<const char*>(&stInput), pcArea);
  });
  // Neither the data to encrypt nor the result reaches the trace.
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_CRIPTOGRAFA);
    pTrace->Print(NIVEL_DADOS, TRACE_CRIPTOGRAFA_MODO, Texto(stInput.ModoCriptografia).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_CRIPTOGRAFA_INDICE, Texto(stInput.IndiceMasterKey).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_CRIPTOGRAFA_CHAVE, DADO_OCULTO);
    pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_CRIPTOGRAFA, iRetorno);
  }
  return Conclui(iRetorno);
}

// Takes the same path as PP_EncryptBuffer with its own output size. The trace shows mode, index
// and return code, but not the output.
int CTessaly::PP_GetDUKPT(PP_GETDUKPT_PARAM stInput, char* psOutput) {
  if (!Inicia(OP_GET_DUKPT, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GetDUKPT)))
    return RET_PINVEX_AUSENTE;
  const int iRetorno = PelaAreaDeTrabalho(psOutput, TAM_SAIDA_GETDUKPT, [&](char* pcArea) {
    return Pinvex().pPP_GetDUKPT(reinterpret_cast<const char*>(&stInput), pcArea);
  });
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_DUKPT);
    pTrace->Print(NIVEL_DADOS, TRACE_DUKPT_MODO, Texto(stInput.ModoCriptografia).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_DUKPT_INDICE, Texto(stInput.IndiceMasterKey).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_DUKPT, iRetorno);
  }
  return Conclui(iRetorno);
}

// The answer comes either from Pinvex or from a recording, and both ways meet again before the
// copy to the host. psOutput is input as well as output, because its content is loaded into the
// work area first.
int CTessaly::PP_DefineWKPAN(PP_DEFINEWKPAN_PARAM stInput, char* psOutput) {
  if (!Inicia(OP_DEFINE_WKPAN, MANTEM_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_DefineWKPAN)))
    return RET_PINVEX_AUSENTE;
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_WKPAN);
    pTrace->Print(NIVEL_DADOS, TRACE_MODALIDADE, stInput.Modalidade[0]);
    // Modalidade1 is read only for this value; for others the trace stops at the Modalidade
    // character.
    if (stInput.Modalidade[0] == MODALIDADE_CHAVE) {
      pTrace->Print(NIVEL_DADOS, TRACE_WKPAN_MODO, stInput.Modalidade1.ModoCriptografia[0]);
      pTrace->Print(NIVEL_DADOS, TRACE_WKPAN_INDICE, stInput.Modalidade1.IndiceMasterKey[0],
                    stInput.Modalidade1.IndiceMasterKey[1]);
    }
  }
  // Pinvex writes the PIN pad's answer into an area of its own size; the host's buffer gets at most the
  // 256 characters it is sure to hold.
  std::array<char, TAM_AREA_RESPOSTA> acSaida{};
  // Loading the host's content first means that whatever Pinvex leaves unwritten goes back
  // unchanged. The copy has a fixed length and does not stop at a zero, so a non-null psOutput
  // must really have TAM_SAIDA_DEFINEWKPAN characters.
  if (psOutput) std::memcpy(acSaida.data(), psOutput, TAM_SAIDA_DEFINEWKPAN);
  // Captures by reference, so the same lambda gives the area as it was before the call for Entrada
  // and as it is afterwards for Saida. The explicit length keeps zero characters inside the area.
  auto DadosGravados = [&] {
    std::string sDados(stInput.Modalidade, 1);
    sDados += SEPARADOR_GRAVACAO;
    sDados.append(acSaida.data(), TAM_SAIDA_DEFINEWKPAN);
    return sDados;
  };
  Gravacao gravacao(pGravador);
  int iRetorno;
  // When Entrada returns true the answer is reproduced and Pinvex is not called. The data is put
  // together only while the recording is active.
  if (gravacao.Entrada(OP_DEFINE_WKPAN.pcNome, gravacao.Ativa() ? DadosGravados() : std::string())) {
    std::string sReproduzido;
    iRetorno = gravacao.Reproduz(OP_DEFINE_WKPAN.pcNome, sReproduzido);
    const std::vector<std::string> vsItens = Split(sReproduzido);
    // A recording without a second item counts as an empty output: iTam becomes 0 and the area
    // starts with the terminating zero.
    const std::string sSaida = vsItens.size() > ITEM_SAIDA_REPRODUZIDA ? vsItens[ITEM_SAIDA_REPRODUZIDA] : std::string();
    // One place is kept for the terminating zero. With an area of 256, a recorded output of 300
    // characters is cut to 255 and the zero lands at index 255, the last one copied to the host.
    const std::size_t iTam = std::min(sSaida.size(), std::size_t{TAM_SAIDA_DEFINEWKPAN - 1});
    std::memcpy(acSaida.data(), sSaida.data(), iTam);
    acSaida[iTam] = '\0';
  } else {
    iRetorno = Pinvex().pPP_DefineWKPAN(reinterpret_cast<const char*>(&stInput), acSaida.data());
  }
  // Unlike PP_GetPIN, this copies back whatever the return code is, so after an error the host
  // gets the area as the call left it.
  if (psOutput) std::memcpy(psOutput, acSaida.data(), TAM_SAIDA_DEFINEWKPAN);
  // Has to follow the call or the reproduction, since DadosGravados reads the area at this moment.
  if (gravacao.Ativa()) gravacao.Saida(OP_DEFINE_WKPAN.pcNome, std::to_string(iRetorno), DadosGravados());
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_WKPAN, iRetorno);
  return Conclui(iRetorno);
}

// Sends the generic command; PP_GenericCmd collects its answer. The record is passed on unchanged
// whatever its command code, which matters only to the trace.
int CTessaly::PP_StartGenericCmd(PP_STARTGENERICCMD stInput) {
  if (!Inicia(OP_START_GENERIC_CMD, MANTEM_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_StartGenericCmd)))
    return RET_PINVEX_AUSENTE;
  TraceGenericCmd(stInput);
  const int iRetorno = Pinvex().pPP_StartGenericCmd(reinterpret_cast<const char*>(&stInput));
  if (pTrace) pTrace->Print(NIVEL_FLUXO, TRACE_RETORNO_INICIO_GENERICO, iRetorno);
  return Conclui(iRetorno);
}

// Reads the request by position instead of by field, because the meaning of the characters from
// position 7 on depends on the command code at positions 5 and 6.
void CTessaly::TraceGenericCmd(const PP_STARTGENERICCMD& stEntrada) {
  if (!pTrace) return;
  const char* pc = reinterpret_cast<const char*>(&stEntrada);
  const std::string sCodigo = Trecho(pc, POS_CODIGO_GENERICO, 2);
  pTrace->Print(NIVEL_DADOS, "%s", TRACE_GENERICO);
  if (sCodigo == CODIGO_K1) {
    // For K1 the parameters are two characters at 7, two at 9 and a single one at 11.
    pTrace->Print(NIVEL_DADOS, TRACE_K1_TKM, Trecho(pc, 7, 2).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_K1_SLOT, Trecho(pc, 9, 2).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_K1_USO, pc[11]);
  }
  if (sCodigo == CODIGO_K3) {
    // K3 has two single characters at 7 and 8, followed by the first and last index with two
    // characters each, at 9 and 11.
    pTrace->Print(NIVEL_DADOS, TRACE_K3_TIPO, pc[7]);
    pTrace->Print(NIVEL_DADOS, TRACE_K3_CHAVE, pc[8]);
    pTrace->Print(NIVEL_DADOS, TRACE_K3_INICIAL, Trecho(pc, 9, 2).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_K3_FINAL, Trecho(pc, 11, 2).c_str());
  } else {
    // The first field covers positions 7 to 26 and the last one 59 to 66. The 32 characters
    // between them, 27 to 58, are never read here, and the IPEK line prints DADO_OCULTO instead.
    pTrace->Print(NIVEL_DADOS, TRACE_ILKSN, Trecho(pc, 7, 20).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_IPEK, DADO_OCULTO);
    pTrace->Print(NIVEL_DADOS, TRACE_CHKVAL, Trecho(pc, 59, 8).c_str());
  }
}

// Works like PP_GetPIN: it answers RET_PROCESSANDO until there is a result, and psOutput is filled
// only on RET_OK.
int CTessaly::PP_GenericCmd(PP_GENERICCMD* psOutput, char* psMsgNotify) {
  if (!Inicia(OP_GENERIC_CMD, MANTEM_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GenericCmd)))
    return RET_PINVEX_AUSENTE;
  std::array<char, TAM_AREA_RESPOSTA> acResposta{};
  const int iRetorno = Pinvex().pPP_GenericCmd(acResposta.data(), psMsgNotify);
  TerminaNotificacao(iRetorno, psMsgNotify);
  if (iRetorno == RET_PROCESSANDO) {
    if (pTrace) pTrace->Print(NIVEL_FLUXO, TRACE_RETORNO_GENERICO, iRetorno);
    return Conclui(iRetorno);
  }
  // The local area takes Pinvex's answer first, so the host's record receives no more than its own
  // size.
  if (iRetorno == RET_OK && psOutput) std::memcpy(psOutput, acResposta.data(), sizeof *psOutput);
  // Every line of this block reads from psOutput, so without it the whole block is skipped.
  if (pTrace && psOutput) {
    const int iTamDados = NumeroDoCampo(psOutput->TamanhoDados);  // three digits: always inside Dados
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_SAIDA_GENERICO);
    pTrace->Print(NIVEL_DADOS, TRACE_TAM_DADOS_GENERICO, Texto(psOutput->TamanhoDados).c_str());
    // The length is given explicitly because Dados is not assumed to end in a zero: with a
    // TamanhoDados of "012", 12 characters are taken.
    pTrace->Print(NIVEL_DADOS, TRACE_DADOS_GENERICO, std::string(psOutput->Dados, iTamDados).c_str());
  }
  return Conclui(iRetorno);
}

}  // namespace tessaly
