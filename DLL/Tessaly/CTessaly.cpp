// The object's life, the binding to Pinvex, the frame of every operation, open, close, abort, display and
// the accessors.
#include "DLL/Tessaly/CTessaly.h"

#include <cstring>

#include "Comum/FluxoTrace.h"
#include "DLL/Tessaly/Campos.h"
#include "DLL/Tessaly/Gravacao.h"
#include "DLL/Tessaly/OperacoesTessaly.h"
#include "DLL/Tessaly/TabelaPinvex.h"

#ifndef TEF_CODIGO_ACESSO
#error "TEF_CODIGO_ACESSO must be set by the build (cmake/ConfiguracoesTef.cmake)"
#endif
#ifndef TEF_VALOR16
#error "TEF_VALOR16 must be set by the build (cmake/ConfiguracoesTef.cmake)"
#endif

namespace tessaly {
namespace {

// The source that the flow headers name; the flow list reads the same on every build.
constexpr std::string_view ARQUIVO_FONTE = "Y:\\Fontes\\DLL\\Tessaly\\CTessaly";
constexpr std::string_view PREFIXO_CLASSE = "CTessaly::";

// The text that tells Pinvex that the open request is extended, and the value of Valor16 when the host
// gives none: both settings of the build, shared with Pinvex.
constexpr std::string_view CODIGO_ACESSO = TEF_CODIGO_ACESSO;
constexpr std::string_view VALOR16_PADRAO = TEF_VALOR16;
static_assert(CODIGO_ACESSO.size() == sizeof(PP_OPEN_PARAM::CodigoAcesso), "the access code has 13 characters");
static_assert(VALOR16_PADRAO.size() == sizeof(PP_OPEN_PARAM::Valor16), "Valor16 has 16 digits");
constexpr char TRACE_TEXTO_PLANO = 1;

// The request that PP_Open hands to Pinvex: the port and the extended part, 805 characters.
struct RequisicaoOpen {
  char Porta[2];
  PP_OPEN_PARAM stParam;
};
static_assert(sizeof(RequisicaoOpen) == 805);

constexpr std::size_t TAM_MENSAGEM = 32;
constexpr std::string_view RETORNO_GRAVADO_SEMPRE_OK = "0";  // open, close and display record "0" going out

constexpr const char* TRACE_OPEN_DIRETORIO = "%s diretoriobase=%s 0";
constexpr const char* TRACE_OPEN_ORIGEM = "CTessaly::PP_Open";
constexpr const char* TRACE_OPEN = "Tessa-PP_Open('%2s')";
constexpr const char* TRACE_CLOSE = "Tessa-PP_Close('%32s') mensagem=[%s]";
constexpr const char* TRACE_CLOSE_RETORNO = "Tessa-retorno de PP_Close = %d";
constexpr const char* TRACE_ABORT = "Tessa-PP_Abort()";
constexpr const char* TRACE_DISPLAY = "Tessa-PP_Display('%32s')";

// The caller gave an extended request when the zero-terminated text after the port is the access code.
// Compared up to the first difference, so a plain request ("01" and its zero) is not read past its end.
bool RequisicaoEstendida(const char* psPorta) {
  const char* pcCodigo = psPorta + 2;
  for (char cEsperado : CODIGO_ACESSO)
    if (*pcCodigo++ != cEsperado) return false;
  return *pcCodigo == '\0';
}

RequisicaoOpen MontaRequisicaoOpen(const char* psPorta, const std::string& sDiretorio) {
  RequisicaoOpen stRequisicao{};
  const std::string sPorta = TextoAteZero(psPorta, sizeof stRequisicao.Porta);
  CopiaCortada(stRequisicao.Porta, sizeof stRequisicao.Porta, sPorta);
  PP_OPEN_PARAM& stParam = stRequisicao.stParam;
  CopiaCortada(stParam.CodigoAcesso, sizeof stParam.CodigoAcesso, CODIGO_ACESSO);
  if (sPorta.size() == sizeof stRequisicao.Porta && RequisicaoEstendida(psPorta)) {
    PP_OPEN_PARAM stDoHost;
    std::memcpy(&stDoHost, psPorta + sizeof stRequisicao.Porta, sizeof stDoHost);
    std::memcpy(stParam.ArquivoTrace, stDoHost.ArquivoTrace, sizeof stParam.ArquivoTrace);
    std::memcpy(stParam.ArquivoTraceSerial, stDoHost.ArquivoTraceSerial, sizeof stParam.ArquivoTraceSerial);
    stParam.TraceTexto[0] = stDoHost.TraceTexto[0];
    std::memcpy(stParam.Diretorio, stDoHost.Diretorio, sizeof stParam.Diretorio);
    std::memcpy(stParam.Valor16, stDoHost.Valor16, sizeof stParam.Valor16);
  } else {
    stParam.TraceTexto[0] = TRACE_TEXTO_PLANO;
    // Cut to leave the zero that ends the directory.
    CopiaCortada(stParam.Diretorio, sizeof stParam.Diretorio - 1, sDiretorio);
    CopiaCortada(stParam.Valor16, sizeof stParam.Valor16, VALOR16_PADRAO);
  }
  return stRequisicao;
}

}  // namespace

CTessaly::CTessaly(std::string_view sNomePinvex) : hPinvex(CargaPinvex::Carregar(sNomePinvex)) {}

CTessaly::~CTessaly() = default;

void CTessaly::Fluxo(const Operacao& stOperacao) {
  if (!pTrace) return;
  std::string sFuncao(PREFIXO_CLASSE);
  sFuncao += stOperacao.pcNome;
  pTrace->StackTrace(NIVEL_FLUXO, CabecalhoFluxo(ARQUIVO_FONTE, stOperacao.iLinha, sFuncao));
}

bool CTessaly::Inicia(const Operacao& stOperacao, bool bReiniciaDisplay, const void* pFuncaoPinvex) {
  Fluxo(stOperacao);
  if (!hPinvex || pFuncaoPinvex == nullptr) {
    iUltimoErro = RET_PINVEX_AUSENTE;
    return false;
  }
  if (bReiniciaDisplay) sUltimoDisplay = MARCA_DISPLAY_REINICIADO;
  return true;
}

int CTessaly::Conclui(int iRetorno) {
  if (iRetorno != RET_OK) iUltimoErro = iRetorno;
  return iRetorno;
}

void CTessaly::TerminaNotificacao(int iRetorno, char* psMsgNotify) {
  if (iRetorno == RET_NOTIFICACAO && psMsgNotify) psMsgNotify[TAM_NOTIFICACAO] = '\0';
}

int CTessaly::PP_Open(const char* psPorta) {
  if (!Inicia(OP_OPEN, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_Open))) return RET_PINVEX_AUSENTE;
  if (pTrace) pTrace->Print(NIVEL_DIRETORIO, TRACE_OPEN_DIRETORIO, TRACE_OPEN_ORIGEM, pTrace->DiretorioBase().c_str());
  const RequisicaoOpen stRequisicao = MontaRequisicaoOpen(psPorta, sDiretorio);
  const std::string sPorta(stRequisicao.Porta, sizeof stRequisicao.Porta);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_OPEN, sPorta.c_str());

  Gravacao gravacao(pGravador);
  std::string sReproduzido;
  const int iRetorno = gravacao.Entrada(OP_OPEN.pcNome, sPorta)
                           ? gravacao.Reproduz(OP_OPEN.pcNome, sReproduzido)
                           : Pinvex().pPP_Open(reinterpret_cast<const char*>(&stRequisicao));
  gravacao.Saida(OP_OPEN.pcNome, std::string(RETORNO_GRAVADO_SEMPRE_OK), sPorta);
  if (iRetorno == RET_OK) bAberto = true;
  return Conclui(iRetorno);
}

int CTessaly::PP_Close(const char* psMsgIdle) {
  if (!Inicia(OP_CLOSE, MANTEM_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_Close))) return RET_PINVEX_AUSENTE;
  const char* pcMensagem = psMsgIdle ? psMsgIdle : "";
  sUltimoDisplay = pcMensagem;
  const std::string sTexto = CompletaComBrancos(TextoAteZero(pcMensagem, TAM_MENSAGEM), TAM_MENSAGEM);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_CLOSE, sTexto.c_str(), pcMensagem);
  bAberto = false;

  Gravacao gravacao(pGravador);
  std::string sReproduzido;
  const int iRetorno = gravacao.Entrada(OP_CLOSE.pcNome, sTexto) ? gravacao.Reproduz(OP_CLOSE.pcNome, sReproduzido)
                                                                : Pinvex().pPP_Close(sTexto.c_str());
  gravacao.Saida(OP_CLOSE.pcNome, std::string(RETORNO_GRAVADO_SEMPRE_OK), sTexto);
  Conclui(iRetorno);
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_CLOSE_RETORNO, iRetorno);
  return iRetorno;
}

int CTessaly::PP_Abort() {
  if (!Inicia(OP_ABORT, REINICIA_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_Abort))) return RET_PINVEX_AUSENTE;
  if (pTrace) pTrace->Print(NIVEL_DADOS, "%s", TRACE_ABORT);
  return Conclui(Pinvex().pPP_Abort());
}

int CTessaly::PP_Display(const char* psMsg) {
  if (!Inicia(OP_DISPLAY, MANTEM_DISPLAY, reinterpret_cast<const void*>(Pinvex().pPP_Display)))
    return RET_PINVEX_AUSENTE;
  const char* pcMensagem = psMsg ? psMsg : "";
  // The PIN pad already shows it: nothing goes out, nothing is traced or recorded.
  if (sUltimoDisplay == pcMensagem) return RET_OK;
  sUltimoDisplay = pcMensagem;
  if (pTrace) pTrace->Print(NIVEL_DADOS, TRACE_DISPLAY, pcMensagem);

  // Pinvex reads 32 characters whatever the text's length; a shorter text goes completed with blanks.
  const std::string sTexto = CompletaComBrancos(TextoAteZero(pcMensagem, TAM_MENSAGEM), TAM_MENSAGEM);
  Gravacao gravacao(pGravador);
  std::string sReproduzido;
  const int iRetorno = gravacao.Entrada(OP_DISPLAY.pcNome, sUltimoDisplay)
                           ? gravacao.Reproduz(OP_DISPLAY.pcNome, sReproduzido)
                           : Pinvex().pPP_Display(sTexto.c_str());
  gravacao.Saida(OP_DISPLAY.pcNome, std::string(RETORNO_GRAVADO_SEMPRE_OK), sUltimoDisplay);
  return Conclui(iRetorno);
}

// The host gets the library's own handle, for the functions it looks up itself (PP_DefineWKPAN,
// PP_ChangeParameter); an object whose load failed hands out nothing.
void CTessaly::ObtemFuncoes(FuncoesPinvex* pFuncoes, void** phPinvex) {
  if (pFuncoes) *pFuncoes = hPinvex ? FuncoesDoHost(Pinvex()) : FuncoesPinvex{};
  if (phPinvex) *phPinvex = hPinvex ? hPinvex->Handle() : nullptr;
}

bool CTessaly::PinpadAberto() { return bAberto; }

int CTessaly::UltimoErro() { return iUltimoErro; }

bool CTessaly::CartaoChipContato() {
  const std::string_view sTipo(sTipoCartao, 2);
  return sTipo == "01" || sTipo == "02" || sTipo == "03" || sTipo == "04";
}

int CTessaly::FabricantePinpad() {
  if (sFabricante.find("VERIFONE") != std::string::npos) return 3;
  if (sFabricante.find("INGENICO") != std::string::npos) return 2;
  if (sFabricante.find("GERTEC") != std::string::npos) return 1;
  return 0;
}

int CTessaly::Configura(std::string sNovoDiretorio, VPrintDeb* pNovoTrace, VGravadorPinpad* pNovoGravador,
                        char cNovaOpcao) {
  sDiretorio = std::move(sNovoDiretorio);
  pTrace = pNovoTrace;
  pGravador = pNovoGravador;
  cOpcao = cNovaOpcao;
  return 0;
}

int CTessaly::Configura2(std::string sNovoDiretorio, VPrintDeb* pNovoTrace, VGravadorPinpad* pNovoGravador,
                         char cNovaOpcao) {
  return Configura(std::move(sNovoDiretorio), pNovoTrace, pNovoGravador, cNovaOpcao);
}

int CTessaly::Reservado() { return 0; }

}  // namespace tessaly
