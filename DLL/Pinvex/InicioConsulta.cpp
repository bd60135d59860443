// The start/poll exports: a start sends its command and returns once the PIN pad has taken it; its poll
// then looks, call after call, for the answer (or a notification) without waiting. The current command
// ties each poll to its start, so that a poll never takes another command's answer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "DLL/Pinvex/Atualizatabelas.h"
#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Execucao.h"
#include "DLL/Pinvex/Pinpadthread.h"
#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Pinvex/Registro.h"
#include "DLL/Pinvex/Retornos.h"

namespace pinvex {
namespace {

constexpr std::string_view MN_GET_KEY = "GKY";
constexpr std::string_view MN_GET_PIN = "GPN";
constexpr std::string_view MN_GET_CARD = "GCR";
constexpr std::string_view MN_REMOVE_CARD = "RMC";
constexpr std::string_view MN_GO_ON_CHIP = "GOC";
constexpr std::string_view MN_CHECK_EVENT = "CKE";
constexpr std::string_view MN_GENERIC_CMD = "GEN";

// The generic command runs under whatever command was current, and its poll takes any.
constexpr std::int32_t CMD_INALTERADO = -1;
constexpr std::int32_t CMD_QUALQUER = -1;

constexpr int TAM_EVENTOS = 3;
// PP_StartGetPIN: 57 characters and 36 per entry of the one-digit count at offset 56.
constexpr std::size_t POS_CONTAGEM_GET_PIN = 56;
constexpr std::size_t TAM_CONTAGEM_GET_PIN = 1;
constexpr int TAM_FIXO_GET_PIN = 57;
constexpr int TAM_ENTRADA_GET_PIN = 36;
// PP_StartGetCard: 40 characters and 4 per entry of the two-digit count of networks at offset 38.
constexpr std::size_t POS_CONTAGEM_GET_CARD = 38;
constexpr std::size_t TAM_CONTAGEM_GET_CARD = 2;
constexpr int TAM_FIXO_GET_CARD = 40;
constexpr int TAM_ENTRADA_GET_CARD = 4;
// PP_StartGoOnChip: 86 characters and the three-digit length at offset 83.
constexpr std::size_t POS_TAMANHO_GO_ON_CHIP = 83;
constexpr int TAM_FIXO_GO_ON_CHIP = 86;
// PP_StartGenericCmd: 5 characters and the three-digit length at offset 2.
constexpr std::size_t POS_TAMANHO_GENERIC_CMD = 2;
constexpr int TAM_FIXO_GENERIC_CMD = 5;

// A PIN pad that answers 20 again after its tables were loaded would have the reading load them again on
// every poll, minutes each, for ever: one reading loads them this many times at most.
constexpr int MAX_ATUALIZACOES_LEITURA = 2;

// Where the card reading's input keeps the network index and the table timestamp.
constexpr std::size_t POS_REDE_LEITURA = 0;
constexpr std::size_t POS_TIMESTAMP_LEITURA = 28;

// Sends the start's record (busy check and block lengths already done); once the PIN pad has taken it,
// the command is in progress.
int Iniciar(const MontadorRegistro& registro, std::int32_t iComando) {
  if (!PinpadSendCommand(registro.Dados(), registro.Tamanho())) return RET_FALHA_COMUNICACAO;
  auto& stEstado = Biblioteca();
  stEstado.bComandoEmAndamento = true;
  if (iComando != CMD_INALTERADO) stEstado.iComandoAtual = iComando;
  return RET_OK;
}

int IniciarComUmBloco(std::string_view sMnemonico, const char* pcEntrada, int iTamanho, std::int32_t iComando) {
  if (int iRet = VerificarLivre()) return iRet;
  MontadorRegistro registro(sMnemonico);
  if (!registro.Bloco(pcEntrada, iTamanho)) return RET_ENTRADA_LONGA;
  return Iniciar(registro, iComando);
}

// 0 when a command is in progress and the poll may look for its answer.
int VerificarConsulta(std::int32_t iComando) {
  if (int iRet = VerificarAberta()) return iRet;
  const auto& stEstado = Biblioteca();
  if (!stEstado.bComandoEmAndamento) return RET_NAO_PERMITIDO;
  if (iComando != CMD_QUALQUER && stEstado.iComandoAtual != iComando) return RET_NAO_PERMITIDO;
  return RET_OK;
}

bool Final(int iStatus) { return iStatus != RET_PROCESSANDO && iStatus != RET_NOTIFICACAO; }

// Looks once for the answer (checks already done): 1 and 2 keep the command; any other result ends it,
// and with 0 its data goes to the output area where there is one.
int Consultar(std::string_view sMnemonico, char* pcSaida, char* pcNotificacao) {
  const int iStatus = PinpadWaitResponse(sMnemonico.data(), 0, pcNotificacao);
  if (!Final(iStatus)) return iStatus;
  Biblioteca().bComandoEmAndamento = false;
  if (iStatus == RET_OK && pcSaida != nullptr) CopiarDados(pcSaida, sMnemonico);
  return iStatus;
}

int ConsultarSeFor(std::int32_t iComando, std::string_view sMnemonico, char* pcSaida, char* pcNotificacao) {
  if (int iRet = VerificarConsulta(iComando)) return iRet;
  return Consultar(sMnemonico, pcSaida, pcNotificacao);
}

// "GCR" alone: the PIN pad resumes the card reading that stopped on out-of-date tables.
int RetomarLeitura() {
  const MontadorRegistro registro(MN_GET_CARD);
  return Iniciar(registro, CMD_GET_CARD);
}

// The card reading met out-of-date tables: load them and resume the reading, which the caller keeps
// polling as if nothing had happened (1). When either step fails the caller gets the PIN pad's 20, with
// the context kept for PP_ResumeGetCard. A PIN pad that still refuses the tables it was given ends the
// reading with 21.
int AtualizarERetomar(int iParametro) {
  auto& stEstado = Biblioteca();
  if (stEstado.iAtualizacoesLeitura >= MAX_ATUALIZACOES_LEITURA) {
    stEstado.iContextoLeitura = 0;
    return RET_FALHA_ATUALIZACAO;
  }
  // The update loads through the table exports, which refuse while a command is in progress.
  stEstado.bComandoEmAndamento = false;
  const char* pcEntrada = stEstado.acEntradaLeitura.data();
  const int iAtualizacao = AtualizarTabelas(std::string_view(pcEntrada + POS_REDE_LEITURA, TAM_REDE),
                                            std::string_view(pcEntrada + POS_TIMESTAMP_LEITURA, TAM_TIMESTAMP),
                                            stEstado.iContextoLeitura, iParametro);
  if (iAtualizacao == RET_OK) ++stEstado.iAtualizacoesLeitura;
  if (iAtualizacao == RET_OK && RetomarLeitura() == RET_OK) return RET_PROCESSANDO;
  return RET_TABELAS_DESATUALIZADAS;
}

}  // namespace
}  // namespace pinvex

using namespace pinvex;

TEF_EXPORTA int TEF_CHAMADA PP_StartGetKey() {
  if (int iRet = VerificarLivre()) return iRet;
  return Iniciar(MontadorRegistro(MN_GET_KEY), CMD_GET_KEY);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetKey() { return ConsultarSeFor(CMD_GET_KEY, MN_GET_KEY, nullptr, nullptr); }

TEF_EXPORTA int TEF_CHAMADA PP_StartGetPIN(const char* pcEntrada) {
  const int iTamanho =
      TAM_FIXO_GET_PIN + TAM_ENTRADA_GET_PIN * LerNumero(pcEntrada + POS_CONTAGEM_GET_PIN, TAM_CONTAGEM_GET_PIN);
  return IniciarComUmBloco(MN_GET_PIN, pcEntrada, iTamanho, CMD_GET_PIN);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetPIN(char* pcSaida, char* pcNotificacao) {
  return ConsultarSeFor(CMD_GET_PIN, MN_GET_PIN, pcSaida, pcNotificacao);
}

TEF_EXPORTA int TEF_CHAMADA PP_StartRemoveCard(const char* pcMensagem) {
  return IniciarComUmBloco(MN_REMOVE_CARD, pcMensagem, TAM_MENSAGEM, CMD_REMOVE_CARD);
}

TEF_EXPORTA int TEF_CHAMADA PP_RemoveCard() {
  return ConsultarSeFor(CMD_REMOVE_CARD, MN_REMOVE_CARD, nullptr, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_StartGetCard(std::intptr_t iContexto, const char* pcEntrada) {
  if (int iRet = VerificarLivre()) return iRet;
  const int iTamanho =
      TAM_FIXO_GET_CARD + TAM_ENTRADA_GET_CARD * LerNumero(pcEntrada + POS_CONTAGEM_GET_CARD, TAM_CONTAGEM_GET_CARD);
  // Kept before sending, so that a reading whose start failed still has its context. Only what the
  // block takes is read from the caller's area.
  auto& stEstado = Biblioteca();
  stEstado.iContextoLeitura = iContexto;
  stEstado.iAtualizacoesLeitura = 0;
  stEstado.acEntradaLeitura.fill('\0');
  std::memcpy(stEstado.acEntradaLeitura.data(), pcEntrada,
              std::min(static_cast<std::size_t>(std::max(iTamanho, 0)), TAM_ENTRADA_LEITURA));
  MontadorRegistro registro(MN_GET_CARD);
  registro.Bloco(pcEntrada, iTamanho);  // 40 + 4 x two digits always fits
  return Iniciar(registro, CMD_GET_CARD);
}

TEF_EXPORTA int TEF_CHAMADA PP_GetCard(char* pcSaida, int iParametro, char* pcNotificacao) {
  if (int iRet = VerificarConsulta(CMD_GET_CARD)) return iRet;
  const int iStatus = Consultar(MN_GET_CARD, pcSaida, pcNotificacao);
  if (iStatus == RET_TABELAS_DESATUALIZADAS) return AtualizarERetomar(iParametro);
  // Only a reading that stopped on out-of-date tables may be resumed.
  if (Final(iStatus)) Biblioteca().iContextoLeitura = 0;
  return iStatus;
}

TEF_EXPORTA int TEF_CHAMADA PP_ResumeGetCard() {
  if (int iRet = VerificarLivre()) return iRet;
  if (Biblioteca().iContextoLeitura == 0) return RET_NAO_PERMITIDO;
  return RetomarLeitura();
}

TEF_EXPORTA int TEF_CHAMADA PP_StartGoOnChip(const char* pcEntrada, const char* pcTags1, const char* pcTags2) {
  if (int iRet = VerificarLivre()) return iRet;
  MontadorRegistro registro(MN_GO_ON_CHIP);
  const int iTamanho = TAM_FIXO_GO_ON_CHIP + LerNumero(pcEntrada + POS_TAMANHO_GO_ON_CHIP, TAM_CAMPO_TAMANHO);
  if (!registro.Bloco(pcEntrada, iTamanho) ||
      !registro.Bloco(pcTags1, TamanhoBlocoTags(pcTags1)) || !registro.Bloco(pcTags2, TamanhoBlocoTags(pcTags2)))
    return RET_ENTRADA_LONGA;
  return Iniciar(registro, CMD_GO_ON_CHIP);
}

TEF_EXPORTA int TEF_CHAMADA PP_GoOnChip(char* pcSaida, char* pcNotificacao) {
  return ConsultarSeFor(CMD_GO_ON_CHIP, MN_GO_ON_CHIP, pcSaida, pcNotificacao);
}

TEF_EXPORTA int TEF_CHAMADA PP_StartCheckEvent(const char* pcEntrada) {
  return IniciarComUmBloco(MN_CHECK_EVENT, pcEntrada, TAM_EVENTOS, CMD_CHECK_EVENT);
}

TEF_EXPORTA int TEF_CHAMADA PP_CheckEvent(char* pcSaida) {
  return ConsultarSeFor(CMD_CHECK_EVENT, MN_CHECK_EVENT, pcSaida, nullptr);
}

TEF_EXPORTA int TEF_CHAMADA PP_StartGenericCmd(const char* pcEntrada) {
  return IniciarComUmBloco(MN_GENERIC_CMD, pcEntrada,
                           TAM_FIXO_GENERIC_CMD + LerNumero(pcEntrada + POS_TAMANHO_GENERIC_CMD, TAM_CAMPO_TAMANHO),
                           CMD_INALTERADO);
}

TEF_EXPORTA int TEF_CHAMADA PP_GenericCmd(char* pcSaida, char* pcNotificacao) {
  return ConsultarSeFor(CMD_QUALQUER, MN_GENERIC_CMD, pcSaida, pcNotificacao);
}
