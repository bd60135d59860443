#include "DLL/Pinvex/Pinpadthread.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/EstadoLink.h"
#include "DLL/Pinvex/Registro.h"
#include "DLL/Pinvex/Retornos.h"
#include "DLL/Pinvex/Serial.h"
#include "DLL/Pinvex/Trace.h"
#include "plataforma/relogio.h"
#include "plataforma/serial.h"

namespace pinvex {

namespace {

constexpr const char* TRACE_THREAD_ENTRANDO = "IO_Pinpad_Thread entrando em operacao\n";
constexpr const char* TRACE_THREAD_ENCERRANDO = "IO_Pinpad_Thread encerrando opera\xE7\xE3o\n";
constexpr const char* TRACE_START_INICIO = "PinpadThreadStart (inicio):\n";
constexpr const char* TRACE_START_FIM = "PinpadThreadStart (fim):\n";
constexpr const char* TRACE_STOP_INICIO = "PinpadThreadStop (inicio):\n";
constexpr const char* TRACE_STOP_FIM = "PinpadThreadStop (fim):\n";
constexpr const char* TRACE_FALHA_ESCRITA_QUADRO = "ProcedimentoEnvio: falha na escrita do quadro %d\n";
constexpr const char* TRACE_FALHA_ESCRITA_CAN = "ProcedimentoCancelamento: falha na escrita do CAN %d\n";

constexpr char MNEMONICO_NOTIFICACAO[] = "NTM";

constexpr int MAX_TRANSMISSOES = 3;
constexpr int MAX_CANCELAMENTOS = 3;
constexpr std::uint32_t LIMITE_RESPOSTA_BYTE_MS = 2000;
// The idle I/O thread sleeps in the port's wait; a request or a stop wakes it at once, so this only bounds
// how long one wait lasts.
constexpr std::uint32_t ESPERA_OCIOSA_MS = 1000;
// The pause of the other side's polling, kept where a wait returns early with nothing to do (a port
// that fails would otherwise turn the loop into a busy one).
constexpr std::uint32_t PAUSA_MINIMA_MS = 1;

// Offsets of a response record.
constexpr std::size_t POS_STATUS = 3;
constexpr std::size_t POS_TAMANHO = 6;
constexpr std::size_t POS_DADOS = 9;
constexpr std::size_t TAM_CABECALHO_RESPOSTA = 6;

// The first byte that arrives within iLimiteMs, or nothing (at once when the line hung up).
std::optional<std::uint8_t> AguardarByte(std::uint32_t iLimiteMs) {
  const std::uint32_t iInicio = plataforma::TickMs();
  for (;;) {
    if (auto cByte = SerialReadByte()) return cByte;
    if (SerialDesligada()) return std::nullopt;
    const std::uint32_t iPassou = plataforma::TickMs() - iInicio;
    if (iPassou >= iLimiteMs) return std::nullopt;
    SerialAguardarByte(iLimiteMs - iPassou);
  }
}

// Send procedure: the PIN pad answers each transmission with one byte; only NAK earns another try.
void ProcedimentoEnvio() {
  auto& stLink = Link();
  const std::size_t iTamQuadro = EnquadrarRegistro(stLink.acTransmissao.data(), stLink.iTamTransmissao);
  bool bReconhecido = false;
  for (int iTransmissao = 1; iTransmissao <= MAX_TRANSMISSOES; ++iTransmissao) {
    // A frame that did not go out cannot be acknowledged: waiting for the answer would only run out the
    // time (an unplugged PIN pad), and another try would meet the same line.
    if (!SerialWriteFrame(stLink.acTransmissao.data(), iTamQuadro)) {
      print_debug(TRACE_FALHA_ESCRITA_QUADRO, iTransmissao);
      break;
    }
    const auto cResposta = AguardarByte(LIMITE_RESPOSTA_BYTE_MS);
    // A line that hung up while the answer was awaited gets the next transmission, which fails at once
    // and says so in the debug trace.
    if (cResposta == NAK || (!cResposta && SerialDesligada())) continue;
    bReconhecido = cResposta == ACK;
    break;
  }
  stLink.bResultadoEnvio.store(bReconhecido, std::memory_order_release);
  stLink.bEnvioFeito.store(true, std::memory_order_release);
  stLink.bPedidoEnvio.store(false, std::memory_order_release);
  stLink.sinalChamador.Avisar();
}

// Cancel procedure: everything but EOT that arrives meanwhile, frames included, is consumed and lost.
void ProcedimentoCancelamento() {
  auto& stLink = Link();
  bool bConfirmado = false;
  for (int iCan = 1; iCan <= MAX_CANCELAMENTOS && !bConfirmado; ++iCan) {
    // As with a frame: a CAN that did not go out gets no EOT.
    if (!SerialWriteByte(CAN, true)) {
      print_debug(TRACE_FALHA_ESCRITA_CAN, iCan);
      break;
    }
    const std::uint32_t iInicio = plataforma::TickMs();
    std::uint32_t iPassou = 0;
    // On a line that hung up no EOT can come: the next CAN meets the dead line at once.
    while (iPassou < LIMITE_RESPOSTA_BYTE_MS && !SerialDesligada()) {
      if (AguardarByte(LIMITE_RESPOSTA_BYTE_MS - iPassou) == EOT) {
        bConfirmado = true;
        break;
      }
      iPassou = plataforma::TickMs() - iInicio;
    }
  }
  stLink.bPedidoCancelamento.store(false, std::memory_order_release);
  stLink.bResultadoCancelamento.store(bConfirmado, std::memory_order_release);
  stLink.bCancelamentoFeito.store(true, std::memory_order_release);
  stLink.sinalChamador.Avisar();
}

// Receive procedure, for each byte that the main loop reads. A good response is not acknowledged.
void ProcedimentoRecepcao(std::uint8_t cByte) {
  auto& stLink = Link();
  switch (stLink.montagem.Receber(cByte, plataforma::TickMs())) {
    case MontagemQuadro::Resultado::QuadroRuim:
      SerialWriteByte(NAK, true);
      break;
    case MontagemQuadro::Resultado::QuadroBom:
      if (stLink.fila.Colocar(stLink.montagem.Payload(), stLink.montagem.TamPayload()))
        stLink.sinalChamador.Avisar();
      break;
    case MontagemQuadro::Resultado::Incompleto:
      break;
  }
}

bool HaPedido(const EstadoLink& stLink) {
  return stLink.bPedidoParada.load(std::memory_order_acquire) ||
         stLink.bPedidoEnvio.load(std::memory_order_acquire) ||
         stLink.bPedidoCancelamento.load(std::memory_order_acquire);
}

void IO_Pinpad_Thread() {
  auto& stLink = Link();
  print_debug("%s", TRACE_THREAD_ENTRANDO);
  while (!stLink.bPedidoParada.load(std::memory_order_acquire)) {
    if (stLink.bPedidoEnvio.load(std::memory_order_acquire)) ProcedimentoEnvio();
    if (stLink.bPedidoCancelamento.load(std::memory_order_acquire)) ProcedimentoCancelamento();
    if (auto cByte = SerialReadByte()) {
      ProcedimentoRecepcao(*cByte);
      continue;
    }
    // An unplugged PIN pad sends nothing more: the thread then sleeps until a request or the stop.
    const std::uint32_t iEspera = SerialDesligada() ? plataforma::PortaSerial::ESPERA_SEM_LIMITE : ESPERA_OCIOSA_MS;
    const std::uint32_t iInicio = plataforma::TickMs();
    const bool bByte = SerialAguardarByte(iEspera);
    stLink.iEsperasOciosas.fetch_add(1, std::memory_order_relaxed);
    if (!bByte && !HaPedido(stLink) && plataforma::TickMs() - iInicio < PAUSA_MINIMA_MS)
      plataforma::Dormir(PAUSA_MINIMA_MS);
  }
  print_debug("%s", TRACE_THREAD_ENCERRANDO);
}

// Waits for the I/O thread to finish the request whose done flag is given. The request flag is cleared
// right after the done flag; waiting for both keeps a new request of the same kind from being wiped out
// by that late clear.
void AguardarConclusao(const std::atomic<bool>& bFeito, const std::atomic<bool>& bPedido) {
  Link().sinalChamador.Aguardar([&] {
    return bFeito.load(std::memory_order_acquire) && !bPedido.load(std::memory_order_acquire);
  });
}

}  // namespace

void PinpadThreadStart() {
  auto& stLink = Link();
  print_debug("%s", TRACE_START_INICIO);
  if (stLink.thread.joinable() || !SerialAberta()) return;
  // Done here rather than by the thread, so that a stop asked for before the thread got going still counts
  // and nothing is taken from the queue while the thread empties it.
  stLink.bPedidoParada.store(false, std::memory_order_relaxed);
  stLink.fila.Esvaziar();
  try {
    // A thread of the standard library gets the system's default stack.
    stLink.thread = std::thread(IO_Pinpad_Thread);
  } catch (const std::system_error&) {
    return;  // left stopped: every send and cancel then fails as a silent PIN pad would
  }
  stLink.pModuloRetido = std::make_unique<plataforma::ModuloRetido>(&stLink);
  print_debug("%s", TRACE_START_FIM);
}

void PinpadThreadStop() {
  auto& stLink = Link();
  print_debug("%s", TRACE_STOP_INICIO);
  if (stLink.thread.joinable()) {
    stLink.bPedidoParada.store(true, std::memory_order_release);
    SerialDespertar();
    stLink.thread.join();
    // The host that called holds the library: letting go of the thread's hold never unloads it here.
    stLink.pModuloRetido.reset();
  }
  print_debug("%s", TRACE_STOP_FIM);
}

bool PinpadThreadRodando() { return Link().thread.joinable(); }

bool PinpadSendCommand(const std::uint8_t* pcRegistro, std::size_t iTamanho) {
  auto& stLink = Link();
  if (!stLink.thread.joinable() || iTamanho > TAM_MAX_REGISTRO) return false;
  // What is queued now answered an earlier command: a late answer of a command that timed out or was
  // aborted must not pass for this one's (one customer's card handed to the next sale).
  stLink.fila.Descartar();
  std::memcpy(stLink.acTransmissao.data(), pcRegistro, iTamanho);
  stLink.iTamTransmissao = static_cast<std::uint32_t>(iTamanho);
  stLink.bEnvioFeito.store(false, std::memory_order_relaxed);
  stLink.bPedidoEnvio.store(true, std::memory_order_release);
  SerialDespertar();
  AguardarConclusao(stLink.bEnvioFeito, stLink.bPedidoEnvio);
  return stLink.bResultadoEnvio.load(std::memory_order_acquire);
}

bool PinpadCancel() {
  auto& stLink = Link();
  if (!stLink.thread.joinable()) return false;
  stLink.bCancelamentoFeito.store(false, std::memory_order_relaxed);
  stLink.bPedidoCancelamento.store(true, std::memory_order_release);
  SerialDespertar();
  AguardarConclusao(stLink.bCancelamentoFeito, stLink.bPedidoCancelamento);
  // Whatever the cancelled command had answered is gone with it.
  stLink.fila.Descartar();
  return stLink.bResultadoCancelamento.load(std::memory_order_acquire);
}

int PinpadWaitResponse(const char* pcMnemonico, std::uint32_t iLimiteMs, char* pcNotificacao) {
  auto& stLink = Link();
  auto& acBuffer = Biblioteca().acBufferComando;
  const std::uint32_t iPrazo = plataforma::TickMs() + iLimiteMs;
  for (;;) {
    acBuffer.fill(0);
    Biblioteca().iTamResposta = 0;
    if (const auto iTamanho = stLink.fila.Retirar(acBuffer.data())) {
      Biblioteca().iTamResposta = *iTamanho;
      if (*iTamanho >= TAM_CABECALHO_RESPOSTA && std::memcmp(acBuffer.data(), pcMnemonico, 3) == 0)
        return LerNumero(acBuffer.data() + POS_STATUS, 3);
      if (pcNotificacao != nullptr && std::memcmp(acBuffer.data(), MNEMONICO_NOTIFICACAO, 3) == 0) {
        const int iTamTexto = std::clamp(LerNumero(acBuffer.data() + POS_TAMANHO, 3), 0,
                                         static_cast<int>(TAM_NOTIFICACAO));
        std::memset(pcNotificacao, ' ', TAM_NOTIFICACAO);
        std::memcpy(pcNotificacao, acBuffer.data() + POS_DADOS, static_cast<std::size_t>(iTamTexto));
        return RET_NOTIFICACAO;
      }
      // Any other response is a late or foreign one: dropped.
    }
    const std::uint32_t iAgora = plataforma::TickMs();
    if (static_cast<std::int32_t>(iAgora - iPrazo) >= 0)
      return Biblioteca().bComandoEmAndamento ? RET_PROCESSANDO : RET_FALHA_COMUNICACAO;
    stLink.sinalChamador.AguardarPor([&] { return !stLink.fila.Vazia(); }, iPrazo - iAgora);
  }
}

}  // namespace pinvex
