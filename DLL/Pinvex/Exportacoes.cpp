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

// The inputs of the commands, as their blocks are cut from them.
constexpr int TAM_ENTRADA_ENCRYPT_BUFFER = 51;
constexpr int TAM_ENTRADA_GET_DUKPT = 3;
constexpr int TAM_ENTRADA_TABLE_LOAD_INIT = 12;
constexpr int TAM_INDICE = 2;  // PP_GetInfo and PP_GetTimeStamp: a two-digit index alone
// PP_FinishChip: a field of 2 x A characters whose length A is at offset 4, then one of B characters whose
// length follows A's; the block is the ten fixed characters and both fields.
constexpr std::size_t POS_TAMANHO_A_FINISH_CHIP = 4;
constexpr std::size_t POS_DADOS_A_FINISH_CHIP = 7;
constexpr int TAM_FIXO_FINISH_CHIP = 10;
// PP_ChangeParameter: a two-digit count of parameters of two characters each.
constexpr std::size_t TAM_CONTAGEM_PARAMETROS = 2;
constexpr int MAX_CHANGE_PARAMETER = 201;
// PP_DefineWKPAN: form "1" carries the short block.
constexpr char FORMA_WKPAN_CURTA = '1';
constexpr int TAM_WKPAN_CURTA = 36;
constexpr int TAM_WKPAN_LONGA = 263;
// PP_ChipDirect: the form at offset 1; form "2" an APDU of 2 x N characters whose length N is at offset
// 2; form "3" the first two characters, "000", and the character and 32 characters at the end of the area.
constexpr std::size_t POS_FORMA_CHIP_DIRECT = 1;
constexpr std::size_t TAM_INICIO_CHIP_DIRECT = 2;
constexpr std::string_view SEM_APDU = "000";
constexpr std::size_t POS_TAMANHO_APDU = 2;
constexpr int TAM_FIXO_APDU = 5;
constexpr std::size_t POS_FIM_CHIP_DIRECT = 2005;
constexpr std::size_t TAM_FIM_CHIP_DIRECT = 1;
constexpr std::size_t POS_DADOS_FIM_CHIP_DIRECT = 2006;
constexpr std::size_t TAM_DADOS_FIM_CHIP_DIRECT = 32;
// PP_TableLoadRec: a two-digit count of records, each led by its own three-digit length.
constexpr std::size_t TAM_CONTAGEM_REGISTROS = 2;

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
  auto& stEstado = Biblioteca();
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
  Biblioteca().bAberta = false;
  Biblioteca().bComandoEmAndamento = false;
  return iResultado;
}

TEF_EXPORTA int TEF_CHAMADA PP_Abort() {
  if (int iRet = VerificarAberta()) return iRet;
  Biblioteca().bComandoEmAndamento = false;
  return PinpadCancel() ? RET_OK : RET_FALHA_COMUNICACAO;
}

TEF_EXPORTA int TEF_CHAMADA PP_Display(const char* pcMensagem) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_DISPLAY, pcMensagem, TAM_MENSAGEM, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_EncryptBuffer(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_ENCRYPT_BUFFER, pcEntrada, TAM_ENTRADA_ENCRYPT_BUFFER, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetDUKPT(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_GET_DUKPT, pcEntrada, TAM_ENTRADA_GET_DUKPT, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_FinishChip(const char* pcEntrada, const char* pcTags, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  const int iTamA = LerNumero(pcEntrada + POS_TAMANHO_A_FINISH_CHIP, TAM_CAMPO_TAMANHO);
  if (iTamA < 0) return RET_ENTRADA_LONGA;  // would point before the caller's area
  const int iTamB = LerNumero(pcEntrada + POS_DADOS_A_FINISH_CHIP + 2 * iTamA, TAM_CAMPO_TAMANHO);
  MontadorRegistro registro(MN_FINISH_CHIP);
  if (!registro.Bloco(pcEntrada, TAM_FIXO_FINISH_CHIP + 2 * iTamA + iTamB) ||
      !registro.Bloco(pcTags, TamanhoBlocoTags(pcTags)))
    return RET_ENTRADA_LONGA;
  return Executar(registro, MN_FINISH_CHIP, LimiteFinishChipMs(), pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_ChangeParameter(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  const int iTamanho =
      static_cast<int>(TAM_CONTAGEM_PARAMETROS) + 2 * LerNumero(pcEntrada, TAM_CONTAGEM_PARAMETROS);
  if (iTamanho > MAX_CHANGE_PARAMETER) return RET_ENTRADA_LONGA;
  return ComandoDeUmBloco(MN_CHANGE_PARAMETER, pcEntrada, iTamanho, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_DefineWKPAN(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  const int iTamanho = pcEntrada[0] == FORMA_WKPAN_CURTA ? TAM_WKPAN_CURTA : TAM_WKPAN_LONGA;
  return ComandoDeUmBloco(MN_DEFINE_WKPAN, pcEntrada, iTamanho, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_ChipDirect(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  MontadorRegistro registro(MN_CHIP_DIRECT);
  bool bCabe = false;
  const std::string_view sInicio(pcEntrada, TAM_INICIO_CHIP_DIRECT);
  switch (pcEntrada[POS_FORMA_CHIP_DIRECT]) {
    case '2':
      bCabe = registro.Bloco(pcEntrada, TAM_FIXO_APDU + 2 * LerNumero(pcEntrada + POS_TAMANHO_APDU, TAM_CAMPO_TAMANHO));
      break;
    case '3':
      bCabe = registro.Bloco({sInicio, SEM_APDU, std::string_view(pcEntrada + POS_FIM_CHIP_DIRECT, TAM_FIM_CHIP_DIRECT),
                              std::string_view(pcEntrada + POS_DADOS_FIM_CHIP_DIRECT, TAM_DADOS_FIM_CHIP_DIRECT)});
      break;
    default:
      bCabe = registro.Bloco({sInicio, SEM_APDU});
      break;
  }
  if (!bCabe) return RET_ENTRADA_LONGA;
  return Executar(registro, MN_CHIP_DIRECT, LIMITE_PADRAO_MS, pcSaida);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetInfo(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  MontadorRegistro registro(MN_GET_INFO);
  registro.Bloco(pcEntrada, TAM_INDICE);
  if (!PinpadSendCommand(registro.Dados(), registro.Tamanho())) return RET_FALHA_COMUNICACAO;
  const int iStatus = PinpadWaitResponse(MN_GET_INFO.data(), LIMITE_PADRAO_MS, nullptr);
  if (iStatus != RET_OK) return iStatus;
  if (CopiarDados(pcSaida, MN_GET_INFO) > TAM_INFO_PINPAD) {
    auto& acInfo = Biblioteca().acInfoPinpad;
    std::memcpy(acInfo.data(), pcSaida, TAM_INFO_PINPAD);
    acInfo[TAM_INFO_PINPAD] = '\0';
  }
  return RET_OK;
}

TEF_EXPORTA int TEF_CHAMADA PP_DisplayEx(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  const int iTamanho = static_cast<int>(TAM_CAMPO_TAMANHO) + LerNumero(pcEntrada, TAM_CAMPO_TAMANHO);
  return ComandoDeUmBloco(MN_DISPLAY_EX, pcEntrada, iTamanho, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_TableLoadInit(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_TABLE_LOAD_INIT, pcEntrada, TAM_ENTRADA_TABLE_LOAD_INIT, LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_TableLoadRec(const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  // Each record starts with its own length (its three digits included); the next one starts after it.
  const int iRegistros = LerNumero(pcEntrada, TAM_CONTAGEM_REGISTROS);
  int iSoma = 0;
  for (int i = 0; i < iRegistros; ++i) {
    const int iTamRegistro = LerNumero(pcEntrada + TAM_CONTAGEM_REGISTROS + iSoma, TAM_CAMPO_TAMANHO);
    if (iTamRegistro < 0) return RET_ENTRADA_LONGA;  // would step back before the caller's area
    iSoma += iTamRegistro;
    if (iSoma > MontadorRegistro::TAM_MAX_BLOCO) return RET_ENTRADA_LONGA;
  }
  return ComandoDeUmBloco(MN_TABLE_LOAD_REC, pcEntrada, static_cast<int>(TAM_CONTAGEM_REGISTROS) + iSoma,
                          LIMITE_PADRAO_MS, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_TableLoadEnd() {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoSemDados(MN_TABLE_LOAD_END, LIMITE_FIM_CARGA_MS);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetTimeStamp(const char* pcEntrada, char* pcSaida) {
  if (int iRet = VerificarLivre()) return iRet;
  return ComandoDeUmBloco(MN_GET_TIME_STAMP, pcEntrada, TAM_INDICE, LIMITE_PADRAO_MS, pcSaida);
}

