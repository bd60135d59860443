// Card reading: start, poll and resume, with the card's data masked in the trace.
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

// The request of a card reading is at most this long; the ABECS request (38 characters, a count and up to
// 99 entries of 4) stays far below it.
constexpr std::size_t TAM_MAX_REQUISICAO_LEITURA = 2047;
constexpr std::size_t TAM_ENTRADA_LISTA = 4;  // network identifier and table index
constexpr std::size_t ITEM_CARTAO_REPRODUZIDO = 0;
// An index, so a recording needs at least five items to have it; the constant after it is a count,
// compared with the size itself.
constexpr std::size_t ITEM_NOTIFICACAO_REPRODUZIDA = 4;
constexpr std::size_t ITENS_NOTIFICACAO_GRAVADA = 3;
// Upper limit for the network data handed to the host, whatever length the answer declares.
constexpr int MAX_DADOS_REDE = 999;
// The last label of TRACE_CAMPO states this number in its text, so the two change together.
constexpr std::size_t TAM_DADOS_REDE_NO_TRACE = 66;

constexpr const char* TRACE_INICIO_LEITURA = "Tessa-PP_StartGetCard(...........)";
constexpr const char* TRACE_SRV_CON_PAR = "Tessa-psSrvConPar = %s";
constexpr const char* TRACE_ID_REDE = "Tessa-stInput.IdRedeAdquirente = %s";
constexpr const char* TRACE_TIPO_APLICACAO = "Tessa-stInput.TipoAplicacao = %s";
constexpr const char* TRACE_VALOR_INICIAL = "Tessa-stInput.ValorInicial = %s";
constexpr const char* TRACE_DATA = "Tessa-stInput.DataTransacao = %s";
constexpr const char* TRACE_HORA = "Tessa-stInput.HoraTransacao = %s";
constexpr const char* TRACE_TIME_STAMP = "Tessa-stInput.TimeStamp = %s";
constexpr const char* TRACE_QTD_ENTRADAS = "Tessa-iQtdEntradasLista = %d";
constexpr const char* TRACE_ENTRADA_LISTA = "Tessa-oListaIdRede_IndTab->Strings[%d] = %s";
constexpr const char* TRACE_REQUISICAO_LEITURA = "Tessa-psSrvConPar = %s, cParametros=%s";
constexpr const char* TRACE_RETORNO_INICIO = "Tessa-retorno de PP_StartGetCard    = %d";
constexpr const char* TRACE_RETORNO_LEITURA = "Tessa-retorno de PP_GetCard    = %d";

constexpr const char* TRACE_CARTAO = "Tessa-PP_GetCard(...........)";
constexpr const char* TRACE_TIPO_CARTAO = "Tessa-stOutput->TipoCartao                   = %s (%s)";
// Paired by position with asValores in TraceLeituraCartao: label i is printed with value i. The
// card type is not here because its line takes two arguments.
constexpr const char* TRACE_CAMPO[] = {
    "Tessa-stOutput->StatusUltimaLeituraChip      = %s", "Tessa-stOutput->TipoAplicacaoSelecionada     = %s",
    "Tessa-stOutput->IdRedeAdquirente             = %s", "Tessa-stOutput->IndiceTabParametrosAID       = %s",
    "Tessa-stOutput->TamTrilha1                   = %s", "Tessa-stOutput->Trilha1                      = %s",
    "Tessa-stOutput->TamTrilha2                   = %s", "Tessa-stOutput->Trilha2                      = %s",
    "Tessa-stOutput->TamTrilha3                   = %s", "Tessa-stOutput->Trilha3                      = %s",
    "Tessa-stOutput->TamPAN                       = %s", "Tessa-stOutput->PAN                          = %s",
    "Tessa-stOutput->ApplicationPANSequenceNumber = %s", "Tessa-stOutput->ApplicationLabel             = %s",
    "Tessa-stOutput->ServiceCode                  = %s", "Tessa-stOutput->CardHolderName               = %s",
    "Tessa-stOutput->ApplicationExpirationDate    = %s", "Tessa-stOutput->TamNroExternoCartao          = %s",
    "Tessa-stOutput->NroExternoCartao             = %s", "Tessa-stOutput->Saldo                        = %s",
    "Tessa-stOutput->IssuerCountryCode            = %s", "Tessa-stOutput->TamDadosRedeAdquirente       = %s",
    "Tessa-stOutput->DadosRedeAdquirente(66bytes) = %s"};


// Indexed by the number in the two-digit card type, so the order is fixed and types 1 and 2 each
// need their entry although the names are equal. \xE9 is the single Latin-1 byte of "é"; the
// escape ends there only because the "t" after it is not a hexadecimal digit.
constexpr std::array<const char*, 7> NOMES_TIPO_CARTAO = {
    "Magn\xE9tico", "Moedeiro Visa Cash sobre TIBC v1", "Moedeiro Visa Cash sobre TIBC v1", "EMV",
    "Easy-Entry sobre TIBC v1", "Chip sem contato simulando tarja", "EMV sem contato"};
constexpr const char* TIPO_CARTAO_DESCONHECIDO = "Desconhecido";

// Checks both characters before converting, since the field is blank when a reading failed. "03"
// gives index 3, "EMV"; "07" is past the last index, 6, and gives "Desconhecido", as blanks do.
const char* NomeTipoCartao(const char (&acTipo)[2]) {
  if (acTipo[0] < '0' || acTipo[0] > '9' || acTipo[1] < '0' || acTipo[1] > '9') return TIPO_CARTAO_DESCONHECIDO;
  const int iTipo = NumeroDoCampo(acTipo);
  return iTipo < static_cast<int>(NOMES_TIPO_CARTAO.size()) ? NOMES_TIPO_CARTAO[iTipo] : TIPO_CARTAO_DESCONHECIDO;
}

std::string Mascarado(std::string_view sCampo) { return Cseguranca::MascaraCartao(sCampo); }

}  // namespace

// Builds one text, the input record, a count and the list entries, then lets the recorder decide
// whether the return code comes from a recording or from Pinvex. The card itself arrives later,
// through PP_GetCard.
int CTessaly::PP_StartGetCard(const char* psSrvConPar, PP_STARTGETCARD_PARAM stInput, int iQtdEntradasLista,
                              const std::vector<std::string>* oListaIdRede_IndTab) {
  if (!Inicia(OP_START_GET_CARD, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_StartGetCard)))
    return RET_PINVEX_AUSENTE;
  // The empty text stands in for null only in the trace and the recording; Pinvex still gets
  // psSrvConPar itself, null included.
  const char* pcSrvConPar = psSrvConPar ? psSrvConPar : "";
  if (pTrace) {
    pTrace->Print(NIVEL_DADOS, "%s", TRACE_INICIO_LEITURA);
    pTrace->Print(NIVEL_DADOS, TRACE_SRV_CON_PAR, pcSrvConPar);
    pTrace->Print(NIVEL_DADOS, TRACE_ID_REDE, Texto(stInput.IdRedeAdquirente).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_TIPO_APLICACAO, Texto(stInput.TipoAplicacao).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_VALOR_INICIAL, Texto(stInput.ValorInicial).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_DATA, Texto(stInput.DataTransacao).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_HORA, Texto(stInput.HoraTransacao).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_TIME_STAMP, Texto(stInput.TimeStamp).c_str());
    pTrace->Print(NIVEL_DADOS, TRACE_QTD_ENTRADAS, iQtdEntradasLista);
  }

  // The record is copied byte for byte, so the order and sizes of its members are the request's
  // layout, and the count starts at offset sizeof stInput.
  std::string sParametros(reinterpret_cast<const char*>(&stInput), sizeof stInput);
  // With no list the count is "00", whatever iQtdEntradasLista says.
  if (oListaIdRede_IndTab == nullptr) {
    sParametros += "00";
  } else {
    // The test below compares as unsigned, where a negative count becomes a large number, so 0 is
    // the one value that skips the list.
    sParametros += Decimal(iQtdEntradasLista, 2);
    // Every item of the list goes, however many the count says; a count of 0 sends none.
    if (static_cast<unsigned>(iQtdEntradasLista) > 0) {
      for (std::size_t i = 0; i < oListaIdRede_IndTab->size(); ++i) {
        // An item goes in as it stands, neither padded nor cut to 4 characters; one of another
        // length shifts the entries behind it.
        sParametros += (*oListaIdRede_IndTab)[i];
        if (pTrace)
          pTrace->Print(NIVEL_DADOS, TRACE_ENTRADA_LISTA, static_cast<int>(i), (*oListaIdRede_IndTab)[i].c_str());
      }
    }
  }
  // Taking the smaller size makes this only shorten; a plain resize to the limit would fill a
  // short request with zero bytes.
  sParametros.resize(std::min(sParametros.size(), TAM_MAX_REQUISICAO_LEITURA));
  // Pinvex sends as many entries as the count says: a list shorter than its count is completed with
  // blank entries, so that what it sends is this request's and nothing that lies behind it.
  const int iEntradasPinvex = NumeroComoPinvex(std::string_view(sParametros).substr(sizeof stInput), 2);
  // The lower bound of 0 keeps a negative number from turning into a huge size. With a
  // 38-character record and the count "03" this is 38 + 2 + 12 = 52; a list of one item gives 44,
  // so 8 blanks are added.
  const std::size_t iTamPinvex =
      sizeof stInput + 2 + TAM_ENTRADA_LISTA * static_cast<std::size_t>(std::max(iEntradasPinvex, 0));
  // Only lengthens: when the list has more items than its count, the extra ones stay in the text
  // that is traced and recorded.
  if (sParametros.size() < iTamPinvex) sParametros.resize(iTamPinvex, ' ');
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_REQUISICAO_LEITURA, pcSrvConPar, sParametros.c_str());

  // Put together after the cut and the completion, so the recorder sees the same parameters that
  // Pinvex gets.
  std::string sDados(pcSrvConPar);
  sDados += SEPARADOR_GRAVACAO;
  sDados += sParametros;
  Gravacao gravacao(pGravador);
  std::string sReproduzido;
  // Pinvex hands the connection parameters on to the table update it may run, as the host's pointer.
  const int iRetorno =
      gravacao.Entrada(OP_START_GET_CARD.pcNome, sDados)
          ? gravacao.Reproduz(OP_START_GET_CARD.pcNome, sReproduzido)
          : Pinvex().pPP_StartGetCard(reinterpret_cast<std::intptr_t>(psSrvConPar), sParametros.c_str());
  // Unlike open, close and display, this records the real return code. The start yields no data of
  // its own, so the request is recorded again as its output.
  gravacao.Saida(OP_START_GET_CARD.pcNome, std::to_string(iRetorno), sDados);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_INICIO, iRetorno);
  return Conclui(iRetorno);
}

// One poll of the reading begun by PP_StartGetCard. The answer lands in a local area, from a
// recording or from Pinvex, and is then recorded. While the result is 1 the host's record and
// network data stay untouched; any other result, failures included, overwrites the record.
int CTessaly::PP_GetCard(PP_GETCARD_PARAM* stOutput, int* iTamDadosRedeAdquirente, char* pcDadosRedeAdquirente,
                         int iParametroAtualizacao, char* psMsgNotify) {
  // Resetting the last display text means that the next PP_Display goes out even when its text is
  // the one shown before.
  if (!Inicia(OP_GET_CARD, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_GetCard)))
    return RET_PINVEX_AUSENTE;
  // Pinvex writes the answer only on success and never more than one queue slot: a blank area of that
  // size keeps a short or failed answer from leaving old bytes in the host's record.
  std::array<char, TAM_AREA_RESPOSTA + 1> acTrabalho;
  acTrabalho.fill(' ');
  // The extra byte lies beyond the 4096 that Pinvex may fill, so the area ends in a zero even
  // after a full answer.
  acTrabalho.back() = '\0';

  Gravacao gravacao(pGravador);
  int iRetorno;
  // A poll has no input data, hence the empty text.
  if (gravacao.Entrada(OP_GET_CARD.pcNome, std::string())) {
    std::string sReproduzido;
    iRetorno = gravacao.Reproduz(OP_GET_CARD.pcNome, sReproduzido);
    const std::vector<std::string> vsItens = Split(sReproduzido);
    // Item 0 is read only when there is one; otherwise the area stays blank, like that of a failed
    // reading.
    if (!vsItens.empty()) CopiaCortada(acTrabalho.data(), sizeof(PP_GETCARD_PARAM), vsItens[ITEM_CARTAO_REPRODUZIDO]);
    if (psMsgNotify) {
      // A notification stands at item 4 of a recording laid out with five items, and at item 2 of the
      // three that this library records ("§§§" "§§§" and the text).
      std::string sAviso;
      if (vsItens.size() > ITEM_NOTIFICACAO_REPRODUZIDA)
        sAviso = vsItens[ITEM_NOTIFICACAO_REPRODUZIDA];
      else if (vsItens.size() == ITENS_NOTIFICACAO_GRAVADA && vsItens[0].empty() && vsItens[1].empty())
        sAviso = vsItens.back();
      // The host's buffer must hold 33 characters, 32 and the zero. In a replay it is written
      // whatever the return code, and becomes an empty text when there is no notification.
      const std::size_t iTam = std::min(sAviso.size(), TAM_NOTIFICACAO);
      std::memcpy(psMsgNotify, sAviso.data(), iTam);
      psMsgNotify[iTam] = '\0';
    }
  } else {
    iRetorno = Pinvex().pPP_GetCard(acTrabalho.data(), iParametroAtualizacao, psMsgNotify);
    // Must come before the recording below, which appends psMsgNotify as zero-terminated text.
    TerminaNotificacao(iRetorno, psMsgNotify);
  }
  if (gravacao.Ativa()) {
    std::string sSaida;
    // The record goes whole, because a replay copies it back as item 0. With return code 2 this
    // part stays empty, so the output is two separators and the text: the three-item layout
    // recognised above.
    if (iRetorno == RET_OK) sSaida.assign(acTrabalho.data(), sizeof(PP_GETCARD_PARAM));
    sSaida += SEPARADOR_GRAVACAO;
    sSaida += SEPARADOR_GRAVACAO;
    if (iRetorno == RET_NOTIFICACAO && psMsgNotify) sSaida += psMsgNotify;
    gravacao.Saida(OP_GET_CARD.pcNome, std::to_string(iRetorno), sSaida);
  }

  // Traced at level 8 instead of 5, so repeated polls do not fill a trace set to level 5. Conclui
  // still makes this 1 the last error.
  if (iRetorno == RET_PROCESSANDO) {
    if (pTrace) pTrace->Print(NIVEL_FLUXO, TRACE_RETORNO_LEITURA, iRetorno);
    return Conclui(iRetorno);
  }
  PP_GETCARD_PARAM stCartao;
  std::memcpy(&stCartao, acTrabalho.data(), sizeof stCartao);
  // After a failure or a notification this hands the host a blank record, not the one it passed
  // in.
  if (stOutput) *stOutput = stCartao;
  TraceLeituraCartao(stCartao);
  const int iTamDados = std::min(NumeroDoCampo(stCartao.TamDadosRedeAdquirente), MAX_DADOS_REDE);
  if (iTamDadosRedeAdquirente) *iTamDadosRedeAdquirente = iTamDados;
  // No zero is added at the end; the host has to go by the length returned above.
  if (pcDadosRedeAdquirente) std::memcpy(pcDadosRedeAdquirente, stCartao.DadosRedeAdquirente, iTamDados);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_RETORNO_LEITURA, iRetorno);
  // Fills the first two of three characters, leaving the final zero in place. Other results keep
  // the type of the last successful reading, which CartaoChipContato goes on reporting.
  if (iRetorno == RET_OK) std::memcpy(sTipoCartao, stCartao.TipoCartao, sizeof stCartao.TipoCartao);
  return Conclui(iRetorno);
}

// Decides what of the card may appear in the trace: tracks, PAN and external number go through
// Mascarado, the service code through MascaraTotal, and the expiry date is replaced by a fixed
// text. A new field with card data needs the same treatment here.
void CTessaly::TraceLeituraCartao(const PP_GETCARD_PARAM& c) {
  if (!pTrace) return;
  pTrace->Print(NIVEL_DADOS, "%s", TRACE_CARTAO);
  pTrace->Print(NIVEL_DADOS, TRACE_TIPO_CARTAO, Texto(c.TipoCartao).c_str(), NomeTipoCartao(c.TipoCartao));
  const std::string asValores[] = {Texto(c.StatusUltimaLeituraChip),
                                   Texto(c.TipoAplicacaoSelecionada),
                                   Texto(c.IdRedeAdquirente),
                                   Texto(c.IndiceTabParametrosAID),
                                   Texto(c.TamTrilha1),
                                   Mascarado(Texto(c.Trilha1)),
                                   Texto(c.TamTrilha2),
                                   Mascarado(Texto(c.Trilha2)),
                                   Texto(c.TamTrilha3),
                                   Mascarado(Texto(c.Trilha3)),
                                   Texto(c.TamPAN),
                                   Mascarado(Texto(c.PAN)),
                                   Texto(c.ApplicationPANSequenceNumber),
                                   Texto(c.ApplicationLabel),
                                   Cseguranca::MascaraTotal(Texto(c.ServiceCode)),
                                   Texto(c.CardHolderName),
                                   DADO_OCULTO,
                                   Texto(c.TamNroExternoCartao),
                                   Mascarado(Texto(c.NroExternoCartao)),
                                   Texto(c.Saldo),
                                   Texto(c.IssuerCountryCode),
                                   Texto(c.TamDadosRedeAdquirente),
                                   std::string(c.DadosRedeAdquirente, TAM_DADOS_REDE_NO_TRACE)};
  // Compares only the number of entries; two values in swapped order would still compile and print
  // under each other's labels.
  static_assert(std::size(asValores) == std::size(TRACE_CAMPO));
  for (std::size_t i = 0; i < std::size(asValores); ++i) pTrace->Print(NIVEL_DADOS, TRACE_CAMPO[i], asValores[i].c_str());
}

// Does not go through the recorder, so Pinvex is called even while a recorded sale is being
// replayed.
int CTessaly::PP_ResumeGetCard() {
  if (!Inicia(OP_RESUME_GET_CARD, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_ResumeGetCard)))
    return RET_PINVEX_AUSENTE;
  return Conclui(Pinvex().pPP_ResumeGetCard());
}

}  // namespace tessaly
