// The PP_ exports: each turns its caller's areas into one command record, sends it over the link and
// waits for the PIN pad's answer, or opens, closes and aborts.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "DLL/Pinvex/ConfiguracaoPinvex.h"
#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Execucao.h"
#include "DLL/Pinvex/Pinpadthread.h"
#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Pinvex/Registro.h"
#include "DLL/Pinvex/Retornos.h"
#include "DLL/Pinvex/Serial.h"
#include "DLL/Pinvex/Trace.h"

namespace pinvex {
namespace {

constexpr const char* TRACE_ERRO_SERIAL_OPEN = "Erro em SerialOpen da porta %s\n";
constexpr const char* PREFIXO_PORTA = "COM";

// The text that marks an extended open request. It is a setting of the build (PINVEX_CODIGO_ACESSO), so
// that the value that the object library sends is kept in one place outside the code.
constexpr std::string_view CODIGO_ACESSO = PINVEX_CODIGO_ACESSO;

// Extended open request.
constexpr std::size_t POS_CODIGO_ACESSO = 2;
constexpr std::size_t POS_CAMINHO_DEBUG = 20;
constexpr std::size_t POS_CAMINHO_SERIAL = 276;
constexpr std::size_t POS_TEXTO_PLANO = 532;
constexpr std::size_t TAM_CAMINHO = 256;

constexpr std::uint32_t BAUD_PINPAD = 19200;
constexpr int BITS_DADOS = 8;
constexpr int SEM_PARIDADE = 0;
constexpr int UM_BIT_PARADA = 0;

constexpr std::uint32_t LIMITE_PADRAO_MS = 5000;
constexpr std::uint32_t LIMITE_FIM_CARGA_MS = 60000;

constexpr std::string_view MN_OPEN = "OPN";
constexpr std::string_view MN_CLOSE = "CLO";
constexpr std::string_view MN_DISPLAY = "DSP";
constexpr std::string_view MN_ENCRYPT_BUFFER = "ENB";
constexpr std::string_view MN_GET_DUKPT = "GDU";
constexpr std::string_view MN_CHANGE_PARAMETER = "CNG";
constexpr std::string_view MN_DEFINE_WKPAN = "DWK";
constexpr std::string_view MN_CHIP_DIRECT = "CHP";
constexpr std::string_view MN_GET_INFO = "GIN";
constexpr std::string_view MN_DISPLAY_EX = "DEX";
constexpr std::string_view MN_TABLE_LOAD_INIT = "TLI";
constexpr std::string_view MN_TABLE_LOAD_REC = "TLR";
constexpr std::string_view MN_TABLE_LOAD_END = "TLE";
constexpr std::string_view MN_GET_TIME_STAMP = "GTS";
constexpr std::string_view MN_FINISH_CHIP = "FNC";

constexpr int TAM_MENSAGEM = 32;
constexpr int MAX_CHANGE_PARAMETER = 201;

EstadoBiblioteca& Estado() { return Biblioteca(); }

// A command of one block of the first iTamanho characters of pcEntrada (busy check already done).
int ComandoDeUmBloco(std::string_view sMnemonico, const char* pcEntrada, int iTamanho, std::uint32_t iLimiteMs,
                     char* pcSaida) {
  MontadorRegistro registro(sMnemonico);
  if (!registro.Bloco(pcEntrada, iTamanho)) return RET_ENTRADA_LONGA;
  return Executar(registro, sMnemonico, iLimiteMs, pcSaida);
}

// A command whose record is the mnemonic and an empty block.
int ComandoSemDados(std::string_view sMnemonico, std::uint32_t iLimiteMs) {
  return ComandoDeUmBloco(sMnemonico, "", 0, iLimiteMs, nullptr);
}

std::string TextoDaArea(const char* pcArea, std::size_t iMaximo) {
  return std::string(pcArea, std::find(pcArea, pcArea + iMaximo, '\0'));
}

// The trace files follow the extended open request: opened when none is open and a path is given,
// closed when one is open and none is given.
void AplicarTraces(const char* pcRequisicao) {
  DefinirTextoPlano(pcRequisicao[POS_TEXTO_PLANO] != 0);
  const std::string sCaminhoDebug = TextoDaArea(pcRequisicao + POS_CAMINHO_DEBUG, TAM_CAMINHO);
  if (!DebugTraceAberto() && !sCaminhoDebug.empty())
    AbrirTraces(sCaminhoDebug, TextoDaArea(pcRequisicao + POS_CAMINHO_SERIAL, TAM_CAMINHO));
  else if (DebugTraceAberto() && sCaminhoDebug.empty())
    FecharTraces();
}

bool RequisicaoEstendida(const char* pcRequisicao) {
  // Compared up to the first difference, so a plain request ("01" and a NUL) is not read past its NUL.
  const char* pcCodigo = pcRequisicao + POS_CODIGO_ACESSO;
  for (char cEsperado : CODIGO_ACESSO)
    if (*pcCodigo++ != cEsperado) return false;
  return *pcCodigo == '\0';
}

void EncerrarLink() {
  PinpadThreadStop();
  SerialClose();
}

}  // namespace
}  // namespace pinvex

using namespace pinvex;

TEF_EXPORTA int TEF_CHAMADA PP_Open(const char* pcRequisicao) {
  auto& stEstado = Estado();
  if (stEstado.bAberta) return RET_JA_ABERTA;
  stEstado.acInfoPinpad.fill('\0');
  if (RequisicaoEstendida(pcRequisicao)) AplicarTraces(pcRequisicao);

  const std::string sPorta = PREFIXO_PORTA + std::to_string(LerNumero(pcRequisicao, 2));
  if (SerialOpen(sPorta, BAUD_PINPAD, BITS_DADOS, SEM_PARIDADE, UM_BIT_PARADA) != 0) {
    print_debug(TRACE_ERRO_SERIAL_OPEN, sPorta.c_str());
    return RET_ERRO_PORTA;
  }
  PinpadThreadStart();
  if (!PinpadCancel()) {
    EncerrarLink();
    return RET_FALHA_COMUNICACAO;
  }
  if (const int iStatus = ComandoSemDados(MN_OPEN, LIMITE_PADRAO_MS); iStatus != RET_OK) {
    EncerrarLink();
    return iStatus;
  }
  stEstado.bAberta = true;
  return RET_OK;
}

TEF_EXPORTA int TEF_CHAMADA PP_Close(const char* pcMensagem) {
  if (int iRet = VerificarAberta()) return iRet;
  const int iResultado = ComandoDeUmBloco(MN_CLOSE, pcMensagem, TAM_MENSAGEM, LIMITE_PADRAO_MS, nullptr);
  EncerrarLink();
  Estado().bAberta = false;
  Estado().bComandoEmAndamento = false;
  return iResultado;
}

TEF_EXPORTA int TEF_CHAMADA PP_Abort() {
  if (int iRet = VerificarAberta()) return iRet;
  Estado().bComandoEmAndamento = false;
  return PinpadCancel() ? RET_OK : RET_FALHA_COMUNICACAO;
}

TEF_EXPORTA int TEF_CHAMADA PP_Display(const char* pcMensagem) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_DISPLAY, pcMensagem, TAM_MENSAGEM, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_EncryptBuffer(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_ENCRYPT_BUFFER, pcEntrada, 51, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetDUKPT(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_GET_DUKPT, pcEntrada, 3, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_FinishChip(const char* pcEntrada, const char* pcTags, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  const int iTamA = LerNumero(pcEntrada + 4, 3);
  if (iTamA < 0) return RET_ENTRADA_LONGA;  // would point before the caller's area
  const int iTamB = LerNumero(pcEntrada + 7 + 2 * iTamA, 3);
  MontadorRegistro registro(MN_FINISH_CHIP);
  if (!registro.Bloco(pcEntrada, 10 + 2 * iTamA + iTamB) || !registro.Bloco(pcTags, 3 + 2 * LerNumero(pcTags, 3)))
    return RET_ENTRADA_LONGA;
  return Executar(registro, MN_FINISH_CHIP, LimiteFinishChipMs(), pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_ChangeParameter(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  const int iTamanho = 2 + 2 * LerNumero(pcEntrada, 2);
  if (iTamanho > MAX_CHANGE_PARAMETER) return RET_ENTRADA_LONGA;
  return ComandoDeUmBloco(MN_CHANGE_PARAMETER, pcEntrada, iTamanho, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_DefineWKPAN(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_DEFINE_WKPAN, pcEntrada, pcEntrada[0] == '1' ? 36 : 263, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_ChipDirect(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  MontadorRegistro registro(MN_CHIP_DIRECT);
  bool bCabe = false;
  switch (pcEntrada[1]) {
    case '2':
      bCabe = registro.Bloco(pcEntrada, 5 + 2 * LerNumero(pcEntrada + 2, 3));
      break;
    case '3':
      bCabe = registro.Bloco({std::string_view(pcEntrada, 2), "000", std::string_view(pcEntrada + 2005, 1),
                              std::string_view(pcEntrada + 2006, 32)});
      break;
    default:
      bCabe = registro.Bloco({std::string_view(pcEntrada, 2), "000"});
      break;
  }
  if (!bCabe) return RET_ENTRADA_LONGA;
  return Executar(registro, MN_CHIP_DIRECT, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetInfo(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  MontadorRegistro registro(MN_GET_INFO);
  registro.Bloco(pcEntrada, 2);
  if (!PinpadSendCommand(registro.Dados(), registro.Tamanho())) return RET_FALHA_COMUNICACAO;
  const int iStatus = PinpadWaitResponse(MN_GET_INFO.data(), LIMITE_PADRAO_MS, nullptr);
  if (iStatus != RET_OK) return iStatus;
  if (CopiarDados(pcSaida) > TAM_INFO_PINPAD) {
    auto& acInfo = Estado().acInfoPinpad;
    std::memcpy(acInfo.data(), pcSaida, TAM_INFO_PINPAD);
    acInfo[TAM_INFO_PINPAD] = '\0';
  }
  return RET_OK;
}

TEF_EXPORTA int TEF_CHAMADA PP_DisplayEx(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_DISPLAY_EX, pcEntrada, 3 + LerNumero(pcEntrada, 3), LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_TableLoadInit(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_TABLE_LOAD_INIT, pcEntrada, 12, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_TableLoadRec(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  // Each record starts with its own length (its three digits included); the next one starts after it.
  const int iRegistros = LerNumero(pcEntrada, 2);
  int iSoma = 0;
  for (int i = 0; i < iRegistros; ++i) {
    const int iTamRegistro = LerNumero(pcEntrada + 2 + iSoma, 3);
    if (iTamRegistro < 0) return RET_ENTRADA_LONGA;  // would step back before the caller's area
    iSoma += iTamRegistro;
    if (iSoma > MontadorRegistro::TAM_MAX_BLOCO) return RET_ENTRADA_LONGA;
  }
  return ComandoDeUmBloco(MN_TABLE_LOAD_REC, pcEntrada, 2 + iSoma, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_TableLoadEnd() {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoSemDados(MN_TABLE_LOAD_END, LIMITE_FIM_CARGA_MS);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetTimeStamp(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_GET_TIME_STAMP, pcEntrada, 2, LIMITE_PADRAO_MS, pcSaida);
}

