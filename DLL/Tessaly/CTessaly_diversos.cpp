// Keys, the extended display, card removal, events, the PIN pad's information, table loading, direct chip
// commands and parameter change.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "Comum/Cseguranca.h"
#include "DLL/Tessaly/CTessaly.h"
#include "DLL/Tessaly/Campos.h"
#include "DLL/Tessaly/Gravacao.h"
#include "DLL/Tessaly/OperacoesTessaly.h"
#include "DLL/Tessaly/TabelaPinvex.h"
#include "plataforma/relogio.h"

namespace tessaly {
namespace {

// Wraps the remaining Pinvex calls, turning the host's arguments into fixed-width text and the
// answers back into records. Each PP_ method asks Inicia first and, except after a successful
// PP_GetInfo, hands its return code to Conclui. Keys, card removal and events use one call to
// start and another to fetch the outcome; a table load goes through init, records and end. Two
// results stay in the object: PP_CheckEvent sets sTipoCartao and PP_GetInfo sets sFabricante.
// PP_GetInfo also goes through a recorder, which can supply the answer in place of Pinvex.
constexpr std::size_t TAM_MENSAGEM = 32;
constexpr int MAX_TAM_DISPLAY_EX = 999;  // three digits of length
constexpr std::size_t MAX_DADOS_RESPOSTA = 999;  // what a response's three-digit length can say
constexpr int TENTATIVAS_GET_INFO = 4;
// Returned by PP_TableLoadRec itself, without calling Pinvex, when the records claim more
// characters than the request holds.
constexpr int RET_ENTRADA_LONGA = 11;
// A table load request: two digits of record count, then the records, each led by its whole length in
// three digits.
constexpr std::size_t TAM_CONTAGEM_REGISTROS = 2;
constexpr std::size_t TAM_TAMANHO_REGISTRO = 3;
// Slept before each repeat but not before the first try, so four failures add 300 ms to the time
// of the calls themselves.
constexpr std::uint32_t PAUSA_GET_INFO_MS = 100;
constexpr std::string_view INDICE_INFO_GERAIS = "00";
// ChamaGetInfo records the index, a separator and then the data, so in a recording split at the
// separator the data is item 1.
constexpr std::size_t ITEM_INFO_REPRODUZIDA = 1;

constexpr const char* TRACE_INICIO_TECLA = "Tessa-PP_StartGetKey()";
constexpr const char* TRACE_TECLA = "Tessa-PP_GetKey  retorno = %d";
constexpr const char* TRACE_DISPLAY_EX = "Tessa-PP_DisplayEx(....)";
constexpr const char* TRACE_DISPLAY_EX_TAM = "Tessa-iTam             = %d";
constexpr const char* TRACE_DISPLAY_EX_MSG = "Tessa-psMsg            = %s";
constexpr const char* TRACE_DISPLAY_EX_REQUISICAO = "Tessa-pcDadosAux            = %s";
constexpr const char* TRACE_INICIO_RETIRADA = "Tessa-PP_StartRemoveCard(%s)";
constexpr const char* TRACE_RETIRADA = "Tessa-PP_RemoveCard retornou %d";
constexpr const char* TRACE_INICIO_EVENTO = "Tessa-PP_StartCheckEvent(.....)";
constexpr const char* TRACE_CONTROLE_TECLA = "Tessa-ControleDeTecla               =  %s";
constexpr const char* TRACE_CONTROLE_MAGNETICO = "Tessa-ControleDeCartaoMagnetico     =  %s";
constexpr const char* TRACE_CONTROLE_CHIP = "Tessa-ControleDeCartaoComChip       =  %s";
constexpr const char* TRACE_CONTROLE_SEM_CONTATO = "Tessa-ControleDeCartaoSemContato    =  %s";
constexpr const char* TRACE_EVENTO = "Tessa-PP_CheckEvent(.....)    retornou OK";
constexpr const char* TRACE_EVENTO_TECLA = "Tessa-psOutput->EventoTeclado.CodigoTeclaPressionada       =  %s";
// TraceEvento walks its own list of six values and uses the same index here; this list must not be
// shorter, and length and track alternate in both.
constexpr const char* TRACE_EVENTO_MAGNETICO[] = {
    "Tessa-psOutput->EventoMagnetico.TamTrilha1 = %s", "Tessa-psOutput->EventoMagnetico.Trilha1    = %s",
    "Tessa-psOutput->EventoMagnetico.TamTrilha2 = %s", "Tessa-psOutput->EventoMagnetico.Trilha2    = %s",
    "Tessa-psOutput->EventoMagnetico.TamTrilha3 = %s", "Tessa-psOutput->EventoMagnetico.Trilha3    = %s"};
constexpr const char* TRACE_EVENTO_CHIP = "Tessa-psOutput->EventoChip.PresencaCartaoComChip = %s";
constexpr const char* TRACE_EVENTO_SEM_CONTATO =
    "Tessa-psOutput->EventoChipSemContato.PresencaCartaoComChipSemContato = %s";
// Values of the first character of TipoEvento. PP_CheckEvent and TraceEvento both branch on them,
// so a new kind of event needs a case in each.
constexpr char EVENTO_TECLA = '0';
constexpr char EVENTO_MAGNETICO = '1';
constexpr char EVENTO_CHIP = '2';
constexpr char EVENTO_SEM_CONTATO = '3';
// Two-character codes that PP_CheckEvent copies into sTipoCartao without a terminator.
constexpr const char* TIPO_CARTAO_MAGNETICO = "00";
constexpr const char* TIPO_CARTAO_CHIP = "03";
constexpr const char* TIPO_CARTAO_SEM_CONTATO = "06";

constexpr const char* TRACE_INFO = "Tessa-PP_GetInfo(......)";
constexpr const char* TRACE_INFO_LACO = "Laco=%d";
constexpr const char* TRACE_INFO_RETORNO = "Tessa-retorno de PP_GetInfo    = %d";
constexpr const char* TRACE_INFO_INDICE = "Tessa-psInput              = %2s";
// The manufacturer's name stands first and again seventh, and TraceInfo lists its value twice to
// match. Removing one line here without the other would put the serial number under the wrong
// label.
constexpr const char* TRACE_INFO_GERAIS[] = {
    "Tessa-stOutput->InfoGerais.NomeFabricantePinpad        = %s",
    "Tessa-stOutput->InfoGerais.ModeloPinpad                = %s",
    "Tessa-stOutput->InfoGerais.SemContatoHabilitado        = %s",
    "Tessa-stOutput->InfoGerais.VersaoFirmware              = %s",
    "Tessa-stOutput->InfoGerais.VersaoEspecificacao         = %s",
    "Tessa-stOutput->InfoGerais.VersaoAplicacaoBasica       = %s",
    "Tessa-stOutput->InfoGerais.NomeFabricantePinpad        = %s",
    "Tessa-stOutput->InfoGerais.NumeroSeriePinpad           = %s"};
constexpr const char* TRACE_INFO_REDE[] = {
    "Tessa-stOutput->InfoRede.NomeRedeAdquirente             = %s",
    "Tessa-stOutput->InfoRede.VersaoAplicacaoRedeAdquirente  = %s",
    "Tessa-stOutput->InfoRede.TamIdentificacaoSAM            = %s",
    "Tessa-stOutput->InfoRede.IdentificacaoSAM               = %s"};

constexpr const char* TRACE_CARGA_INICIO = "Tessa-PP_TableLoadInit (%d bytes) = %s";
constexpr const char* TRACE_CARGA_INICIO_RETORNO = "Tessa-retorno de PP_TableLoadInit = %d";
constexpr const char* TRACE_CARGA_REGISTROS = "Tessa-PP_TableLoadRec (%d bytes) = %s";
constexpr const char* TRACE_CARGA_REGISTROS_RETORNO = "Tessa-retorno de PP_TableLoadRec = %d";

constexpr const char* TRACE_CHIP_DIRETO = "Tessa-PP_ChipDirect(..........)";
constexpr const char* TRACE_CHIP_DIRETO_INFORMACAO = "Tessa-InformacaodoCartao      = %c";
// The accented letters are written as single-byte escapes, so the trace bytes do not depend on the
// encoding of the source. The second escape ends at "o" because that is not a hexadecimal digit; a
// letter from a to f there would be read as part of it.
constexpr const char* TRACE_CHIP_DIRETO_OPERACAO = "Tessa-Opera\xE7\xE3o                = %c";
constexpr const char* TRACE_CHIP_DIRETO_TAMANHO = "Tessa-TamanhoComando          = %3s";
constexpr const char* TRACE_CHIP_DIRETO_FORMATO = "Tessa-Formato PinBlock      = %c";
constexpr const char* TRACE_CHIP_DIRETO_MENSAGEM = "Tessa-Mensagem Display      = %32s";
constexpr const char* TRACE_CHIP_DIRETO_RETORNO = "Tessa-retorno  de PP_ChipDirect= %d";
constexpr const char* TRACE_CHIP_DIRETO_SAIDA = "Tessa-psOutput de PP_ChipDirect= %s";
constexpr char OPERACAO_COMANDO = '2';
constexpr char OPERACAO_COMANDO_COM_SENHA = '3';
// Pinvex reads the PIN block format and the display message of a command with PIN at these fixed places
// of the request, whatever the command's length.
constexpr std::size_t POS_FORMATO_PINVEX = 2005;
constexpr std::size_t POS_MENSAGEM_PINVEX = 2006;
// 2006 + 32 + 1 = 2039 characters. The longest request built in PP_ChipDirect has 5 + 1998 + 1 +
// 32 = 2036, so it fits with its terminator too.
constexpr std::size_t TAM_REQUISICAO_CHIP_DIRETO = POS_MENSAGEM_PINVEX + TAM_MENSAGEM + 1;

constexpr const char* TRACE_PARAMETRO = "Tessa-PP_ChangeParameter(......)";
// The two digits are printed one by one, so the field needs no terminator.
constexpr const char* TRACE_PARAMETRO_TAMANHO = "Tessa-Tamanho = %c%c";
constexpr const char* TRACE_PARAMETRO_DADOS = "Tessa-Dados   = %s";
constexpr const char* TRACE_PARAMETRO_RETORNO = "Tessa-retorno de PP_ChangeParameter = %d";

// Gives the manufacturer's name one form for storing: "  Abc d " becomes "ABC D". Blanks inside
// the name stay.
std::string SemBrancosEmMaiusculas(std::string_view sTexto) {
  const auto iInicio = sTexto.find_first_not_of(' ');
  // A text of blanks only has no first character to start from; without this exit, substr would
  // get npos and throw.
  if (iInicio == std::string_view::npos) return std::string();
  const auto iFim = sTexto.find_last_not_of(' ');
  std::string s(sTexto.substr(iInicio, iFim - iInicio + 1));
  // Goes through unsigned char because toupper is undefined for negative values, which accented
  // letters have where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The characters of a text that the caller says are iTam, never past its terminator.
std::string TrechoDoTexto(const char* pcTexto, int iTam) {
  // A negative length would turn into a huge size in the cast below, so it counts as no text, like
  // a null pointer.
  if (pcTexto == nullptr || iTam <= 0) return std::string();
  return TextoAteZero(pcTexto, static_cast<std::size_t>(iTam));
}

}  // namespace

int CTessaly::PP_StartGetKey() {
  if (!Inicia(OP_START_GET_KEY, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_StartGetKey)))
    return RET_PINVEX_AUSENTE;
  if (pTrace) pTrace->Print(NIVEL_DADOS, "%s", TRACE_INICIO_TECLA);
  return Conclui(Pinvex().pPP_StartGetKey());
}

// The outcome is the return code alone; there is no output parameter.
int CTessaly::PP_GetKey() {
  if (!Inicia(OP_GET_KEY, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GetKey))) return RET_PINVEX_AUSENTE;
  const int iRetorno = Pinvex().pPP_GetKey();
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_TECLA, iRetorno);
  return Conclui(iRetorno);
}

int CTessaly::PP_DisplayEx(int iTam, const char* psMsg) {
  if (!Inicia(OP_DISPLAY_EX, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_DisplayEx)))
    return RET_PINVEX_AUSENTE;
  // The length goes in three digits: a longer text is cut to 999 characters, and to the text there is.
  const std::string sTexto = TrechoDoTexto(psMsg, std::min(iTam, MAX_TAM_DISPLAY_EX));
  // The length is that of the text really found, not iTam. With iTam = 5 and "Ola" the request is
  // "003Ola"; writing 005 would announce two characters that are not there. A null text gives
  // "000".
  const std::string sRequisicao = Decimal(static_cast<int>(sTexto.size()), 3) + sTexto;
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_DISPLAY_EX);
    pTrace->Print(NIVEL_DADOS, TRACE_DISPLAY_EX_TAM, iTam);
    pTrace->Print(NIVEL_DADOS, TRACE_DISPLAY_EX_MSG, sTexto.c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_DISPLAY_EX_REQUISICAO, sRequisicao.substr(0, sTexto.size()).c_str());
  }
  return Conclui(Pinvex().pPP_DisplayEx(sRequisicao.c_str()));
}

int CTessaly::PP_StartRemoveCard(const char* psMsg) {
  if (!Inicia(OP_START_REMOVE_CARD, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_StartRemoveCard)))
    return RET_PINVEX_AUSENTE;
  // Pinvex gets exactly 32 characters: longer messages are cut, shorter ones filled up with
  // blanks, and a null pointer becomes a blank message.
  const std::string sTexto = CompletaComBrancos(psMsg ? TextoAteZero(psMsg, TAM_MENSAGEM) : std::string(), TAM_MENSAGEM);
  const int iRetorno = Pinvex().pPP_StartRemoveCard(sTexto.c_str());
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_INICIO_RETIRADA, sTexto.c_str());
  return Conclui(iRetorno);
}

int CTessaly::PP_RemoveCard() {
  if (!Inicia(OP_REMOVE_CARD, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_RemoveCard)))
    return RET_PINVEX_AUSENTE;
  const int iRetorno = Pinvex().pPP_RemoveCard();
  // RET_PROCESSANDO can come back on many polls in a row, so it is traced at the flow level and
  // every other code at the data level.
  if (pTrace) pTrace->Print(iRetorno == RET_PROCESSANDO ? NIVEL_FLUXO : NIVEL_DADOS, TRACE_RETIRADA, iRetorno);
  return Conclui(iRetorno);
}

int CTessaly::PP_StartCheckEvent(PP_STARTCHECKEVENT_PARAM stInput) {
  if (!Inicia(OP_START_CHECK_EVENT, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_StartCheckEvent)))
    return RET_PINVEX_AUSENTE;
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_INICIO_EVENTO);
    pTrace->Print(NIVEL_DADOS, TRACE_CONTROLE_TECLA, Texto(stInput.ControleDeTecla).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_CONTROLE_MAGNETICO, Texto(stInput.ControleDeCartaoMagnetico).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_CONTROLE_CHIP, Texto(stInput.ControleDeCartaoComChip).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_CONTROLE_SEM_CONTATO, Texto(stInput.ControleDeCartaoSemContato).c_str());
  }
  // The record itself is the request, read from its first byte. No terminator is added, so its
  // field order and sizes are all that delimits it.
  return Conclui(Pinvex().pPP_StartCheckEvent(reinterpret_cast<const char*>(&stInput)));
}

// Delivers the event record and remembers which kind of card produced it. On a code other than
// RET_OK, psOutput and sTipoCartao both stay as they were. psOutput may be null; the card type is
// still stored.
int CTessaly::PP_CheckEvent(PP_CHECKEVENT_PARAM* psOutput) {
  if (!Inicia(OP_CHECK_EVENT, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_CheckEvent)))
    return RET_PINVEX_AUSENTE;
  std::array<char, TAM_AREA_RESPOSTA> acResposta;
  // The array starts undefined. Blanks make the unwritten end of a short answer read as empty
  // fields in the record copied from it.
  acResposta.fill(' ');
  const int iRetorno = Pinvex().pPP_CheckEvent(acResposta.data());
  if (iRetorno == RET_OK) {
    PP_CHECKEVENT_PARAM stEvento;
    std::memcpy(&stEvento, acResposta.data(), sizeof stEvento);
    if (psOutput) *psOutput = stEvento;
    // Only the three card events change sTipoCartao. A key press or an unknown type leaves the
    // value of an earlier card in place.
    switch (stEvento.TipoEvento[0]) {
      case EVENTO_MAGNETICO: std::memcpy(sTipoCartao, TIPO_CARTAO_MAGNETICO, 2); break;
      case EVENTO_CHIP: std::memcpy(sTipoCartao, TIPO_CARTAO_CHIP, 2); break;
      case EVENTO_SEM_CONTATO: std::memcpy(sTipoCartao, TIPO_CARTAO_SEM_CONTATO, 2); break;
      default: break;
    }
    TraceEvento(stEvento);
  }
  return Conclui(iRetorno);
}

// Prints just the part that belongs to the event type, since the fields of the other parts mean
// nothing for this event. An unknown type leaves only the heading line.
void CTessaly::TraceEvento(const PP_CHECKEVENT_PARAM& e) {
  if (!pTrace) return;
  pTrace->Print(NIVEL_DADOS, "%s", TRACE_EVENTO);
  switch (e.TipoEvento[0]) {
    case EVENTO_TECLA:
      pTrace->Print(NIVEL_DADOS, TRACE_EVENTO_TECLA, Texto(e.EventoTeclado.CodigoTeclaPressionada).c_str());
      break;
    case EVENTO_MAGNETICO: {
      const auto& m = e.EventoMagnetico;
      // Track contents go through MascaraCartao before they are printed; their lengths are shown
      // as they came.
      const std::string asValores[] = {Texto(m.TamTrilha1), Cseguranca::MascaraCartao(Texto(m.Trilha1)),
                                       Texto(m.TamTrilha2), Cseguranca::MascaraCartao(Texto(m.Trilha2)),
                                       Texto(m.TamTrilha3), Cseguranca::MascaraCartao(Texto(m.Trilha3))};
      for (std::size_t i = 0; i < std::size(asValores); ++i)
        pTrace->Print(NIVEL_DADOS, TRACE_EVENTO_MAGNETICO[i], asValores[i].c_str());
      break;
    }
    case EVENTO_CHIP:
      pTrace->Print(NIVEL_DADOS, TRACE_EVENTO_CHIP, Texto(e.EventoChip.PresencaCartaoComChip).c_str());
      break;
    case EVENTO_SEM_CONTATO:
      pTrace->Print(NIVEL_DADOS, TRACE_EVENTO_SEM_CONTATO,
                    Texto(e.EventoChipSemContato.PresencaCartaoComChipSemContato).c_str());
      break;
    default: break;
  }
}

// Tries the query up to four times, then traces the answer and updates sFabricante. If all tries
// fail, the last return code goes back and sFabricante keeps its earlier value.
int CTessaly::PP_GetInfo(const char* psInput, PP_GETINFO_PARAM* stOutput) {
  if (!Inicia(OP_GET_INFO, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GetInfo))) return RET_PINVEX_AUSENTE;
  if (pTrace) pTrace->Print(NIVEL_DADOS, "%s", TRACE_INFO);
  PP_GETINFO_PARAM stInfoLocal{};
  // A host that passes null still gets the whole query done on a local record, so sFabricante is
  // updated either way.
  PP_GETINFO_PARAM* pInfo = stOutput ? stOutput : &stInfoLocal;
  int iRetorno = ChamaGetInfo(psInput, pInfo);
  // The PIN pad may still be busy with what came before: any failure gets up to three more tries.
  for (int iTentativa = 2; iRetorno != RET_OK && iTentativa <= TENTATIVAS_GET_INFO; ++iTentativa) {
    plataforma::Dormir(PAUSA_GET_INFO_MS);
    if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_INFO_LACO, iTentativa);
    iRetorno = ChamaGetInfo(psInput, pInfo);
  }
  if (iRetorno != RET_OK) {
    if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_INFO_RETORNO, iRetorno);
    return Conclui(iRetorno);
  }
  const std::string sIndice = psInput ? TextoAteZero(psInput, 2) : std::string();
  TraceInfo(sIndice.c_str(), *pInfo);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_INFO_RETORNO, iRetorno);
  // Only the answer to index "00" carries the manufacturer. A successful query with another index,
  // or with none, clears the stored name rather than keeping it.
  sFabricante = sIndice == INDICE_INFO_GERAIS ? SemBrancosEmMaiusculas(Texto(pInfo->InfoGerais.NomeFabricantePinpad))
                                              : std::string();
  return RET_OK;
}

// Makes one try, either against Pinvex or from a recording. PP_GetInfo calls it once per attempt,
// so with recording active every repeat gets its own entry.
int CTessaly::ChamaGetInfo(const char* psInput, PP_GETINFO_PARAM* stOutput) {
  const std::string sIndice = psInput ? TextoAteZero(psInput, 2) : std::string();
  // Captures by reference and reads Dados at the moment it is called: before the query it gives
  // what the host passed in, after it the answer. Dados is taken at its full size, whatever it
  // contains.
  auto DadosGravados = [&] {
    std::string sDados = sIndice;
    sDados += SEPARADOR_GRAVACAO;
    sDados.append(stOutput->Dados, sizeof stOutput->Dados);
    return sDados;
  };
  Gravacao gravacao(pGravador);
  int iRetorno;
  // True means that the recording supplies this call, and Pinvex is not touched. The input text is
  // built only while recording is active.
  if (gravacao.Entrada(OP_GET_INFO.pcNome, gravacao.Ativa() ? DadosGravados() : std::string())) {
    std::string sReproduzido;
    iRetorno = gravacao.Reproduz(OP_GET_INFO.pcNome, sReproduzido);
    const std::vector<std::string> vsItens = Split(sReproduzido);
    // A recording without a data item leaves Dados as it was; one that is too long is cut to the
    // field's size.
    if (vsItens.size() > ITEM_INFO_REPRODUZIDA) CopiaCortada(stOutput->Dados, sizeof stOutput->Dados, vsItens[ITEM_INFO_REPRODUZIDA]);
  } else {
    // Pinvex writes the whole answer and only on success; the host's record gets at most its 240
    // characters, and keeps what it held when the PIN pad failed.
    std::array<char, TAM_AREA_RESPOSTA> acResposta{};
    // Loading the area with the host's own data makes the copy back below harmless after a
    // failure: if Pinvex wrote nothing, the same characters return.
    std::memcpy(acResposta.data(), stOutput->Dados, sizeof stOutput->Dados);
    // Pinvex always gets at least two characters here: a null or empty index goes as two blanks.
    const std::string sEntrada = CompletaComBrancos(sIndice, 2);
    iRetorno = Pinvex().pPP_GetInfo(sEntrada.c_str(), acResposta.data());
    std::memcpy(stOutput->Dados, acResposta.data(), sizeof stOutput->Dados);
  }
  // Reached from both branches, so it notes the final return code and data no matter where they
  // came from.
  if (gravacao.Ativa()) gravacao.Saida(OP_GET_INFO.pcNome, std::to_string(iRetorno), DadosGravados());
  return iRetorno;
}

// The same answer bytes are seen through one of two layouts, and the index chooses which: "00"
// means InfoGerais, anything else InfoRede.
void CTessaly::TraceInfo(const char* pcIndice, const PP_GETINFO_PARAM& stInfo) {
  if (!pTrace) return;
  pTrace->Print(NIVEL_DADOS, TRACE_INFO_INDICE, pcIndice);
  // Compares the characters, not the addresses, because the constant is a string_view.
  if (INDICE_INFO_GERAIS == pcIndice) {
    const auto& g = stInfo.InfoGerais;
    const std::string asValores[] = {Texto(g.NomeFabricantePinpad), Texto(g.ModeloPinpad),
                                     Texto(g.SemContatoHabilitado), Texto(g.VersaoFirmware),
                                     Texto(g.VersaoEspecificacao),  Texto(g.VersaoAplicacaoBasica),
                                     Texto(g.NomeFabricantePinpad), Texto(g.NumeroSeriePinpad)};
    for (std::size_t i = 0; i < std::size(asValores); ++i)
      pTrace->Print(NIVEL_DADOS, TRACE_INFO_GERAIS[i], asValores[i].c_str());
  } else {
    const auto& r = stInfo.InfoRede;
    const std::string asValores[] = {Texto(r.NomeRedeAdquirente), Texto(r.VersaoAplicacaoRedeAdquirente),
                                     Texto(r.TamIdentificacaoSAM), Texto(r.IdentificacaoSAM)};
    for (std::size_t i = 0; i < std::size(asValores); ++i)
      pTrace->Print(NIVEL_DADOS, TRACE_INFO_REDE[i], asValores[i].c_str());
  }
}

int CTessaly::PP_TableLoadInit(PP_TABLELOADINIT_PARAM stInput) {
  if (!Inicia(OP_TABLE_LOAD_INIT, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_TableLoadInit)))
    return RET_PINVEX_AUSENTE;
  // The copy puts a terminator behind the record, which the record does not have by itself; the
  // trace below and Pinvex both read it as text.
  const std::string sRequisicao(reinterpret_cast<const char*>(&stInput), sizeof stInput);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_CARGA_INICIO, static_cast<int>(sizeof stInput), sRequisicao.c_str());
  const int iRetorno = Pinvex().pPP_TableLoadInit(sRequisicao.c_str());
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_CARGA_INICIO_RETORNO, iRetorno);
  return Conclui(iRetorno);
}

namespace {

// Pinvex takes the records' own length fields at their word, as far as 999 characters: a record that
// claims more than the request holds would send what lies in memory behind it. Walks the records as
// Pinvex does; true when they end inside the request (or Pinvex itself refuses them).
bool RegistrosDentroDaRequisicao(std::string_view sRequisicao) {
  // In "02005AB004C" the records claim 5 and 4 characters: 2 + 9 = 11, the size of the request, so
  // it passes. If the second length were "009", the sum would be 14 and the end 16, beyond the 11
  // characters, and the answer is false.
  const int iRegistros = NumeroComoPinvex(sRequisicao, TAM_CONTAGEM_REGISTROS);
  std::size_t iSoma = 0;
  for (int i = 0; i < iRegistros; ++i) {
    const std::size_t iPosicao = TAM_CONTAGEM_REGISTROS + iSoma;
    // The three length digits must lie inside the request before they are read. Too high a record
    // count ends here, once the text has run out.
    if (iPosicao + TAM_TAMANHO_REGISTRO > sRequisicao.size()) return false;
    const int iTamRegistro = NumeroComoPinvex(sRequisicao.substr(iPosicao), TAM_TAMANHO_REGISTRO);
    // True here does not mean that the records are well formed, only that Pinvex may be called and
    // will turn them down itself. The same goes for a sum above 999 below.
    if (iTamRegistro < 0) return true;
    iSoma += static_cast<std::size_t>(iTamRegistro);
    if (iSoma > static_cast<std::size_t>(MAX_DADOS_RESPOSTA)) return true;
  }
  // A length counts its own three digits, so the sum plus the two count digits is where the last
  // record ends. Characters left over behind it are accepted.
  return TAM_CONTAGEM_REGISTROS + iSoma <= sRequisicao.size();
}

}  // namespace

int CTessaly::PP_TableLoadRec(int iQtdRegistros, int iTam, const char* psRegistros) {
  if (!Inicia(OP_TABLE_LOAD_REC, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_TableLoadRec)))
    return RET_PINVEX_AUSENTE;
  // The text stops at its terminator even if iTam says more, so the request may be shorter than
  // the length traced below. That shortfall is what the check before the call looks for.
  const std::string sRequisicao = Decimal(iQtdRegistros, 2) + TrechoDoTexto(psRegistros, iTam);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_CARGA_REGISTROS, iTam + 2, sRequisicao.c_str());
  // When the check fails Pinvex is not called, but the code is still traced and handed to Conclui
  // like any other.
  const int iRetorno =
      RegistrosDentroDaRequisicao(sRequisicao) ? Pinvex().pPP_TableLoadRec(sRequisicao.c_str()) : RET_ENTRADA_LONGA;
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_CARGA_REGISTROS_RETORNO, iRetorno);
  return Conclui(iRetorno);
}

int CTessaly::PP_TableLoadEnd() {
  if (!Inicia(OP_TABLE_LOAD_END, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_TableLoadEnd)))
    return RET_PINVEX_AUSENTE;
  return Conclui(Pinvex().pPP_TableLoadEnd());
}

int CTessaly::PP_GetTimeStamp(int iIdRede, char* psTimeStamp) {
  if (!Inicia(OP_GET_TIME_STAMP, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GetTimeStamp)))
    return RET_PINVEX_AUSENTE;
  const std::string sRede = Decimal(iIdRede, 2);
  // Pinvex writes to the area that PelaAreaDeTrabalho provides, not straight to psTimeStamp. The
  // lambda uses sRede by reference, which is fine because it runs before this statement ends.
  return Conclui(PelaAreaDeTrabalho(psTimeStamp, TAM_SAIDA_TIMESTAMP,
                                    [&](char* pcArea) { return Pinvex().pPP_GetTimeStamp(sRede.c_str(), pcArea); }));
}

// Builds a request whose length depends on the operation: '2' adds the command, '3' adds the
// command, PIN block format and message, and any other operation sends only the first five
// characters. The display is kept, unlike in most calls here.
int CTessaly::PP_ChipDirect(PP_CHIPDIRECT_PARAM stInput, char* psOutput) {
  if (!Inicia(OP_CHIP_DIRECT, MANTEM_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_ChipDirect)))
    return RET_PINVEX_AUSENTE;
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_CHIP_DIRETO);
    pTrace->Print(NIVEL_DADOS, TRACE_CHIP_DIRETO_INFORMACAO, stInput.InformacaodoCartao[0]);
    pTrace->Print(NIVEL_DADOS, TRACE_CHIP_DIRETO_OPERACAO, stInput.Operacao[0]);
    pTrace->Print(NIVEL_DADOS, TRACE_CHIP_DIRETO_TAMANHO, Texto(stInput.TamanhoComando).c_str());
  }
  // Three digits of bytes give at most 1998 characters, always inside Comando.
  const std::size_t iCaracteres = 2 * static_cast<std::size_t>(NumeroDoCampo(stInput.TamanhoComando));
  // The fixed head of the request: card information, operation and the three digits of the
  // command's length.
  std::string sRequisicao(reinterpret_cast<const char*>(&stInput), 5);
  const char cOperacao = stInput.Operacao[0];
  // The length field goes out as the host gave it even when the operation sends no command text.
  if (cOperacao == OPERACAO_COMANDO || cOperacao == OPERACAO_COMANDO_COM_SENHA) sRequisicao.append(stInput.Comando, iCaracteres);
  if (cOperacao == OPERACAO_COMANDO_COM_SENHA) {
    if (pTrace) {
      pTrace->Print(NIVEL_DADOS, TRACE_CHIP_DIRETO_FORMATO, stInput.FormatoPinBlock[0]);
      pTrace->Print(NIVEL_DADOS, TRACE_CHIP_DIRETO_MENSAGEM, Texto(stInput.MensagemDisplay).c_str());
    }
    sRequisicao += Texto(stInput.FormatoPinBlock);
    sRequisicao += Texto(stInput.MensagemDisplay);
  }
  // The request is terminated after its last character. Behind it, at the fixed places where Pinvex
  // reads them, stand the PIN block format and the display message again.
  std::array<char, TAM_REQUISICAO_CHIP_DIRETO> acRequisicao{};
  // For operation '3' with a length of "010" and a full message, the request takes 5 + 20 + 1 + 32
  // = 58 characters. The zeroed array then ends it at position 58, well before the fixed places
  // from 2005 on.
  std::memcpy(acRequisicao.data(), sRequisicao.data(), sRequisicao.size());
  if (cOperacao == OPERACAO_COMANDO_COM_SENHA) {
    acRequisicao[POS_FORMATO_PINVEX] = stInput.FormatoPinBlock[0];
    std::memcpy(acRequisicao.data() + POS_MENSAGEM_PINVEX, stInput.MensagemDisplay, TAM_MENSAGEM);
  }
  // Pinvex writes the answer without a terminator: it goes to a zeroed work area first, so that its end is
  // known, and the host gets those characters (at most the 999 of a response).
  std::array<char, TAM_AREA_RESPOSTA> acResposta{};
  const int iRetorno = Pinvex().pPP_ChipDirect(acRequisicao.data(), acResposta.data());
  // Runs whatever the return code is. If Pinvex wrote nothing, the zeroed area gives an empty text
  // and psOutput is left untouched.
  const std::string sResposta = TextoAteZero(acResposta.data(), MAX_DADOS_RESPOSTA);
  // Copies the characters alone, with no terminator, so the host has to find the end from the
  // response itself. Its buffer needs room for up to 999 characters.
  if (psOutput) std::memcpy(psOutput, sResposta.data(), sResposta.size());
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, TRACE_CHIP_DIRETO_RETORNO, iRetorno);
    // The host receives the full answer, while the trace gets it through MascaraRespostaCartao.
    pTrace->Print(NIVEL_DADOS, TRACE_CHIP_DIRETO_SAIDA, Cseguranca::MascaraRespostaCartao(sResposta).c_str());
  }
  return Conclui(iRetorno);
}

// Pinvex gets the record as it stands. The length is worked out for the trace alone: "05" in
// Tamanho shows the first ten characters of Dados.
int CTessaly::PP_ChangeParameter(PP_CHANGEPARAMETER_PARAM stInput) {
  if (!Inicia(OP_CHANGE_PARAMETER, MANTEM_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_ChangeParameter)))
    return RET_PINVEX_AUSENTE;
  if (pTrace) {
    // Two digits of bytes give at most 198 characters, always inside Dados.
    const std::size_t iCaracteres = 2 * static_cast<std::size_t>(NumeroDoCampo(stInput.Tamanho));
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_PARAMETRO);
    pTrace->Print(NIVEL_DADOS, TRACE_PARAMETRO_TAMANHO, stInput.Tamanho[0], stInput.Tamanho[1]);
    pTrace->Print(NIVEL_DADOS, TRACE_PARAMETRO_DADOS, std::string(stInput.Dados, iCaracteres).c_str());
  }
  const int iRetorno = Pinvex().pPP_ChangeParameter(reinterpret_cast<const char*>(&stInput));
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_PARAMETRO_RETORNO, iRetorno);
  return Conclui(iRetorno);
}

}  // namespace tessaly
