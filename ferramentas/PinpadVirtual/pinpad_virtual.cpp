/*
 * Runs the device side of the link on one line thread, which sleeps on the pseudo-terminal, builds
 * frames from the bytes it reads and answers them. A good frame goes from ReceberByte through
 * QuadroCompleto to TratarComando, which takes the answer from the scenario or from the Aparelho;
 * EnviarResposta frames it and puts it in the output queue with the instant it is due, and Escoar
 * writes what is due. The public methods change the scenario, the faults or the queue under the
 * same mutex, so a change counts from the next frame handled. Those that queue bytes must also
 * wake the thread.
 */
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ferramentas/PinpadVirtual/aparelho.h"
#include "ferramentas/PinpadVirtual/cartao.h"
#include "ferramentas/PinpadVirtual/cenario.h"
#include "ferramentas/PinpadVirtual/fila_saida.h"
#include "ferramentas/PinpadVirtual/protocolo.h"
#include "ferramentas/PinpadVirtual/pseudo_terminal.h"
#include "plataforma/relogio.h"

namespace pinpadvirtual {

namespace {

// The cast comes before the product so that it is computed in InstanteUs; in 32 bits anything
// above 4,294,967 ms would wrap.
constexpr InstanteUs Ms(std::uint32_t iMs) { return static_cast<InstanteUs>(iMs) * 1000; }

// After a frame with a bad check value the PIN pad waits for the line to be this long quiet before NAK,
// so that the rest of a broken frame is not taken for a new one.
constexpr InstanteUs kSilencioAntesDoNakUs = Ms(50);
// A pause this long inside a frame means the rest is not coming: start over, as the host does.
constexpr InstanteUs kLacunaDentroDoQuadroUs = Ms(1000);
// The two parts of a split response go out this far apart, so that the host reads them apart.
constexpr InstanteUs kIntervaloDaDivisaoUs = Ms(50);

// Faults still to be applied. TratarComando counts down iNak, iSilencio and iSemResposta, and
// Cancelar counts down iSemEot; EnviarResposta uses up the others on the next frame it queues,
// which may be a notification rather than the answer.
struct Falhas {
  int iNak = 0;
  int iSilencio = 0;
  int iSemResposta = 0;
  bool bCheckErrado = false;
  std::string sRuido;
  std::uint32_t iPausaMs = 0;
  bool bDividir = false;
  int iSemEot = 0;
};

// Frame being assembled from the host's bytes.
struct Montagem {
  std::string sBytes;                       // from the SYN on; empty while waiting for one
  // An index into sBytes with the SYN at 0, so the payload fills 1 to iPosEtb - 1: for the payload
  // "GIN" the ETB is at 4.
  std::size_t iPosEtb = std::string::npos;  // where the ETB is, once it came
  InstanteUs iUltimoByteUs = 0;
  bool bDescartando = false;                // after a bad frame: dropping bytes until the line is quiet
};

}  // namespace

// Everything below is guarded by mMutex. The caller's thread writes the scenario and the faults and may
// queue raw bytes; the line thread writes the rest and reads the scenario and the faults.
struct PinpadVirtual::Estado {
  explicit Estado(const Opcoes& stOpcoes) : terminal(stOpcoes.sCaminhoLink), fila(stOpcoes.bTempoDeLinha) {}

  PseudoTerminal terminal;
  mutable std::mutex mMutex;
  mutable std::condition_variable cvRecebidos;

  // Written by the caller's thread.
  Cenario cenario;
  Falhas falhas;
  bool bParar = false;

  // Written by the line thread.
  Aparelho aparelho;
  Montagem montagem;
  FilaDeSaida fila;
  bool bAguardandoEspaco = false;       // the line took less than offered: wait until it takes again
  // Output queued with the number 0 belongs to no command, so a new command does not withdraw it.
  // The number stays after the answer has left, until the next command or an honoured CAN.
  std::uint64_t iComandoEmCurso = 0;    // the command whose answer is still to go out (0: none)
  std::uint64_t iUltimoComando = 0;
  std::vector<Recebido> vRecebidos;

  std::thread linha;

  void Executar();
  void ReceberByte(char c, InstanteUs iAgora);
  void ReceberControle(char c, InstanteUs iAgora);
  void QuadroCompleto(InstanteUs iAgora);
  void TratarComando(const std::string& sPayload, InstanteUs iAgora);
  void Cancelar();
  void Registrar(InstanteUs iAgora, bool bQuadro, bool bCheckOk, std::string sPayload, std::uint8_t cControle);
  void EnviarControle(char c, InstanteUs iAgora);
  void EnviarResposta(const std::string& sPayload, InstanteUs iQuando, std::uint64_t iComando);
  void Escoar(InstanteUs iAgora);
  InstanteUs Espera(InstanteUs iAgora) const;
};

// The line thread. Each turn sends a NAK that has come due, writes what the queue has ready, then
// sleeps until the next deadline, input, room to write or a wake-up. The mutex is held except
// during that sleep, so the methods it calls need no lock of their own.
void PinpadVirtual::Estado::Executar() {
  std::unique_lock trava(mMutex);
  while (!bParar) {
    InstanteUs iAgora = AgoraUs();
    if (montagem.bDescartando && iAgora - montagem.iUltimoByteUs >= kSilencioAntesDoNakUs) {
      montagem.bDescartando = false;
      EnviarControle(kNak, iAgora);
    }
    Escoar(iAgora);
    const InstanteUs iEspera = Espera(iAgora);
    // Copied while the mutex is held, because the wait below runs without it to let the caller's
    // thread in.
    const bool bQuerEscrever = bAguardandoEspaco;
    trava.unlock();
    const PseudoTerminal::Eventos stEventos = terminal.Aguardar(iEspera, bQuerEscrever);
    trava.lock();
    if (stEventos.bEscrita) bAguardandoEspaco = false;
    if (!stEventos.bLeitura) continue;
    char acBytes[1024];
    const long iLidos = terminal.Ler(acBytes, sizeof acBytes);
    // Read again because the wait took time. Bytes read together share this instant, so a pause
    // between them is not seen.
    iAgora = AgoraUs();
    for (long i = 0; i < iLidos; ++i) ReceberByte(acBytes[i], iAgora);
  }
}

// How long the line thread may sleep, in microseconds; negative means no deadline. While the line
// is full the queue's times do not count, since only room to write helps, but a pending NAK still
// does.
InstanteUs PinpadVirtual::Estado::Espera(InstanteUs iAgora) const {
  InstanteUs iEspera = bAguardandoEspaco ? -1 : fila.Espera(iAgora);
  if (montagem.bDescartando) {
    // With the last byte at 100,000 and now at 120,000, 30,000 us are left. The test for a
    // negative iEspera is needed because "no deadline" would otherwise compare as the shorter
    // wait.
    const InstanteUs iAteNak = std::max<InstanteUs>(0, montagem.iUltimoByteUs + kSilencioAntesDoNakUs - iAgora);
    if (iEspera < 0 || iAteNak < iEspera) iEspera = iAteNak;
  }
  return iEspera;
}

void PinpadVirtual::Estado::Escoar(InstanteUs iAgora) {
  if (bAguardandoEspaco) return;
  bAguardandoEspaco = !fila.Escoar(iAgora, [this](const char* pBytes, std::size_t iTam) {
    return terminal.Escrever(pBytes, iTam);
  });
}

// Takes one byte through four states: dropping a broken frame, waiting for a SYN, collecting the
// payload up to the ETB, and collecting the two check bytes. Those two are taken whatever their
// value, so a CAN there is part of the check value and not a cancel.
void PinpadVirtual::Estado::ReceberByte(char c, InstanteUs iAgora) {
  if (montagem.bDescartando) {
    // Each dropped byte starts the quiet time again, so the NAK leaves only after the host has
    // really stopped.
    montagem.iUltimoByteUs = iAgora;
    // A cancel is honoured in any state; everything else of a broken frame is dropped.
    if (c == kCan) {
      // Ending the discard here also drops the NAK that was pending for the broken frame.
      montagem.bDescartando = false;
      ReceberControle(c, iAgora);
    }
    return;
  }
  // There is no timer for this: the pause is noticed when the next byte comes, and that byte is
  // then read as the first of something new. After SYN "GI" and 1.2 s, a SYN opens a fresh frame.
  if (!montagem.sBytes.empty() && iAgora - montagem.iUltimoByteUs > kLacunaDentroDoQuadroUs) {
    montagem.sBytes.clear();
    montagem.iPosEtb = std::string::npos;
  }
  montagem.iUltimoByteUs = iAgora;
  if (montagem.sBytes.empty()) {
    if (c == kSyn)
      montagem.sBytes += c;
    else
      ReceberControle(c, iAgora);
    return;
  }
  if (montagem.iPosEtb == std::string::npos) {
    // Payload bytes are printable: a CAN among them is the host cancelling, not data.
    if (c == kCan) {
      montagem.sBytes.clear();
      ReceberControle(c, iAgora);
      return;
    }
    montagem.sBytes += c;
    if (c == kEtb) {
      // The ETB is tested before the size, so a payload of exactly kMaxPayload bytes is still
      // accepted; one byte more without an ETB is recorded as a bad frame and dropped until the
      // line is quiet. The 1 in the limit is the SYN.
      montagem.iPosEtb = montagem.sBytes.size() - 1;
    } else if (montagem.sBytes.size() > 1 + kMaxPayload) {
      Registrar(iAgora, true, false, montagem.sBytes.substr(1), 0);
      montagem.sBytes.clear();
      montagem.bDescartando = true;
    }
    return;
  }
  montagem.sBytes += c;
  // Complete with two bytes after the ETB: for "GIN" the ETB is at 4 and the frame has 7 bytes.
  if (montagem.sBytes.size() == montagem.iPosEtb + 3) QuadroCompleto(iAgora);
}

// Records any lone byte, but only CAN and NAK have an effect; an ACK from the host, for instance,
// is just recorded.
void PinpadVirtual::Estado::ReceberControle(char c, InstanteUs iAgora) {
  Registrar(iAgora, false, false, {}, static_cast<std::uint8_t>(c));
  if (c == kCan) {
    Cancelar();
  } else if (c == kNak && !fila.UltimoQuadro().empty()) {
    // The repeat is due now and carries number 0, so a new command does not withdraw it. It is
    // again given as the last frame, so a further NAK repeats it too.
    fila.Inserir({fila.UltimoQuadro(), iAgora, 0, fila.UltimoQuadro()});
  }
}

void PinpadVirtual::Estado::QuadroCompleto(InstanteUs iAgora) {
  // The check value covers the payload and the ETB but not the SYN: for "GIN", four bytes from
  // index 1. The payload is then the same text without its last byte.
  const std::string sCoberto = montagem.sBytes.substr(1, montagem.iPosEtb);
  const std::string sPayload = sCoberto.substr(0, sCoberto.size() - 1);
  // High byte first: 0x12 and 0x9A make 0x129A. Without the unsigned casts a byte from 0x80 up
  // could be sign-extended and spoil the upper bits.
  const auto iRecebido = static_cast<std::uint16_t>(
      (static_cast<unsigned char>(montagem.sBytes[montagem.iPosEtb + 1]) << 8) |
      static_cast<unsigned char>(montagem.sBytes[montagem.iPosEtb + 2]));
  montagem.sBytes.clear();
  montagem.iPosEtb = std::string::npos;
  const bool bCheckOk = Crc16(sCoberto) == iRecebido;
  Registrar(iAgora, true, bCheckOk, sPayload, 0);
  if (!bCheckOk) {
    // No NAK yet: Executar sends it once the line has been quiet, counted from the last check
    // byte.
    montagem.bDescartando = true;
    return;
  }
  TratarComando(sPayload, iAgora);
}

void PinpadVirtual::Estado::TratarComando(const std::string& sPayload, InstanteUs iAgora) {
  // One frame uses up one fault at most among NAK, silence and no answer, in that order: with one
  // NAK and one silence asked for, the first frame gets the NAK, the second nothing and the third
  // is handled. A frame taken by the first two leaves the running command alone.
  if (falhas.iNak > 0) {
    --falhas.iNak;
    EnviarControle(kNak, iAgora);
    return;
  }
  if (falhas.iSilencio > 0) {
    --falhas.iSilencio;
    return;
  }
  // A new command ends the one still running: its notifications and its answer are not sent.
  if (iComandoEmCurso != 0) fila.DescartarDoComando(iComandoEmCurso);
  iComandoEmCurso = ++iUltimoComando;
  EnviarControle(kAck, iAgora);
  if (falhas.iSemResposta > 0) {
    --falhas.iSemResposta;
    return;
  }

  const std::string sMnemonico = sPayload.substr(0, 3);
  const auto itRegra = cenario.mRegras.find(sMnemonico);
  const RegraComando* pRegra = itRegra == cenario.mRegras.end() ? nullptr : &itRegra->second;
  // A scenario rule is enough to make a well-formed mnemonic known, even one the Aparelho does not
  // have. The error answer goes out without notifications or pause.
  if (!MnemonicoValido(sMnemonico) || (pRegra == nullptr && !Aparelho::Conhece(sMnemonico))) {
    EnviarResposta(std::string(kRespostaComandoDesconhecido), iAgora, iComandoEmCurso);
    return;
  }

  RespostaAparelho stResposta;
  const auto vsBlocos = LerBlocos(std::string_view(sPayload).substr(3));
  // Order of precedence: malformed blocks, then data set by the scenario, then an error status set
  // alone, then the Aparelho. A rule that holds only a delay therefore keeps the worked-out
  // answer. The first three leave bImediata false, so notifications and pause apply to them too.
  if (!vsBlocos) {
    stResposta.iStatus = kStatusParametroInvalido;
  } else if (pRegra != nullptr && pRegra->sDados) {
    stResposta = {pRegra->iStatus.value_or(kStatusOk), *pRegra->sDados, false};
  } else if (pRegra != nullptr && pRegra->iStatus.value_or(kStatusOk) != kStatusOk) {
    stResposta.iStatus = *pRegra->iStatus;
  } else {
    stResposta = aparelho.Responder(sMnemonico, *vsBlocos, cenario.pessoa);
  }

  // What the person takes (the notifications while the PIN pad prompts, the pause) comes only when the
  // PIN pad went as far as prompting; a refusal at once leaves them for the next command.
  InstanteUs iQuando = iAgora;
  if (!stResposta.bImediata) {
    if (const auto itNotif = cenario.mNotificacoes.find(sMnemonico); itNotif != cenario.mNotificacoes.end()) {
      for (const std::string& sTexto : itNotif->second.vsTextos) {
        // The pauses add up: two texts 500 ms apart and a delay of 1000 ms put the notifications
        // at 500 and 1000 ms and the answer at 2000 ms.
        iQuando += Ms(itNotif->second.iIntervaloMs);
        EnviarResposta(MontarNotificacao(sTexto), iQuando, iComandoEmCurso);
      }
      // Notifications serve one command only, while the rule and its delay stay for the following
      // ones.
      cenario.mNotificacoes.erase(itNotif);
    }
    if (pRegra != nullptr) iQuando += Ms(pRegra->iAtrasoMs);
  }
  EnviarResposta(MontarResposta(sMnemonico, stResposta.iStatus, stResposta.sDados), iQuando, iComandoEmCurso);
}

// An ignored CAN changes nothing: the running command goes on and its answer is still sent.
// Otherwise the whole queue is emptied, raw bytes and an unsent ACK included, before the EOT goes
// in.
void PinpadVirtual::Estado::Cancelar() {
  if (falhas.iSemEot > 0) {
    --falhas.iSemEot;
    return;
  }
  fila.Limpar();
  // Lets the next Escoar try the EOT at once instead of waiting for a sign of room that was meant
  // for the dropped output.
  bAguardandoEspaco = false;
  iComandoEmCurso = 0;
  EnviarControle(kEot, AgoraUs());
}

void PinpadVirtual::Estado::Registrar(InstanteUs iAgora, bool bQuadro, bool bCheckOk, std::string sPayload,
                                      std::uint8_t cControle) {
  vRecebidos.push_back({plataforma::TickMs(), iAgora, bQuadro, bCheckOk, std::move(sPayload), cControle});
  // Wakes AguardarRecebidos, which counts the entries again.
  cvRecebidos.notify_all();
}

void PinpadVirtual::Estado::EnviarControle(char c, InstanteUs iAgora) { fila.Inserir({std::string(1, c), iAgora, 0, {}}); }

// Frames a response and queues it, with the faults asked for the next response.
void PinpadVirtual::Estado::EnviarResposta(const std::string& sPayload, InstanteUs iQuando, std::uint64_t iComando) {
  const std::string sQuadro = Enquadrar(sPayload);
  std::string sBytes = sQuadro;
  if (falhas.bCheckErrado) {
    // Flipping every bit of the last check byte makes it certainly wrong. sQuadro stays intact and
    // is what the queue keeps for a repeat.
    sBytes.back() = static_cast<char>(sBytes.back() ^ 0xFF);
    falhas.bCheckErrado = false;
  }
  sBytes.insert(0, falhas.sRuido);
  // Taken before the noise is cleared, since the noise shifts the middle of the frame: 3 bytes of
  // noise and a 20-byte frame are cut at 13, which leaves 10 frame bytes on each side.
  const std::size_t iMeio = falhas.sRuido.size() + sQuadro.size() / 2;
  falhas.sRuido.clear();
  InstanteUs iIntervalo = 0;
  // When both are asked for, the pause sets the gap and the split is used up with it.
  if (falhas.iPausaMs > 0) {
    iIntervalo = Ms(falhas.iPausaMs);
    falhas.iPausaMs = 0;
  } else if (falhas.bDividir) {
    iIntervalo = kIntervaloDaDivisaoUs;
  }
  const bool bEmDuasPartes = iIntervalo > 0 || falhas.bDividir;
  falhas.bDividir = false;
  if (!bEmDuasPartes) {
    fila.Inserir({std::move(sBytes), iQuando, iComando, sQuadro});
    return;
  }
  fila.Inserir({sBytes.substr(0, iMeio), iQuando, iComando, {}});
  // Only the second part carries the frame for a repeat, because the frame is not whole before it.
  fila.Inserir({sBytes.substr(iMeio), iQuando + iIntervalo, iComando, sQuadro});
}

// The scenario is read first, so a file that cannot be used throws before any pseudo-terminal or
// link exists. The thread starts last, once the state is filled in, which is why nothing is locked
// here.
PinpadVirtual::PinpadVirtual(const Opcoes& stOpcoes) {
  Cenario cenario;
  if (!stOpcoes.sArquivoCenario.empty()) cenario = LerArquivoCenario(stOpcoes.sArquivoCenario);
  m_pEstado = std::make_unique<Estado>(stOpcoes);
  if (cenario.sTimestampTabelas) m_pEstado->aparelho.DefinirTimestampTabelas(*cenario.sTimestampTabelas);
  m_pEstado->cenario = std::move(cenario);
  m_pEstado->linha = std::thread([this] { m_pEstado->Executar(); });
}

// The mutex must be free before the join, because the thread needs it to see bParar. The wake-up
// is needed because the thread may be asleep with no deadline.
PinpadVirtual::~PinpadVirtual() {
  {
    std::lock_guard trava(m_pEstado->mMutex);
    m_pEstado->bParar = true;
  }
  m_pEstado->terminal.Despertar();
  m_pEstado->linha.join();
}

std::string PinpadVirtual::CaminhoLink() const { return m_pEstado->terminal.CaminhoLink(); }

std::string PinpadVirtual::Dispositivo() const { return m_pEstado->terminal.Dispositivo(); }

// Checked before the lock and before the map creates the rule, so a refused value leaves the
// scenario as it was. It replaces the whole rule, a delay from DefinirAtraso included, and since
// it always sets the data, even empty, the Aparelho is no longer asked for this mnemonic.
void PinpadVirtual::DefinirResposta(const std::string& sMnemonico, const Resposta& stResposta) {
  ValidarMnemonico(sMnemonico);
  ValidarDados(stResposta.sDados);
  std::lock_guard trava(m_pEstado->mMutex);
  RegraComando& regra = m_pEstado->cenario.mRegras[sMnemonico];
  regra.iStatus = stResposta.iStatus;
  regra.sDados = stResposta.sDados;
  regra.iAtrasoMs = stResposta.iAtrasoMs;
}

void PinpadVirtual::DefinirNotificacoes(const std::string& sMnemonico, const std::vector<std::string>& vsTextos,
                                        std::uint32_t iIntervaloMs) {
  ValidarMnemonico(sMnemonico);
  ValidarNotificacoes(vsTextos);
  std::lock_guard trava(m_pEstado->mMutex);
  // Replaces notifications still waiting for this mnemonic rather than adding to them.
  m_pEstado->cenario.mNotificacoes[sMnemonico] = {vsTextos, iIntervaloMs};
}

void PinpadVirtual::DefinirAtraso(const std::string& sMnemonico, std::uint32_t iAtrasoMs) {
  ValidarMnemonico(sMnemonico);
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->cenario.mRegras[sMnemonico].iAtrasoMs = iAtrasoMs;
}

// The card is completed before the lock is taken, so the line thread never sees one half filled
// in.
void PinpadVirtual::DefinirCartao(const Cartao& stCartao) {
  Cartao stCompleto = CompletarCartao(stCartao);
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->cenario.pessoa.cartao = std::move(stCompleto);
}

void PinpadVirtual::DefinirTecla(Tecla eTecla) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->cenario.pessoa.tecla = eTecla;
}

void PinpadVirtual::DefinirSenha(const std::string& sBlocoSenha, const std::string& sKsn) {
  const SenhaDigitada stSenha{sBlocoSenha, sKsn};
  ValidarSenha(stSenha);
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->cenario.pessoa.senha = stSenha;
}

void PinpadVirtual::DefinirResultadoChip(const ResultadoChip& stResultado) {
  ValidarResultadoChip(stResultado);
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->cenario.pessoa.chip = stResultado;
}

void PinpadVirtual::DefinirEvento(Evento eEvento) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->cenario.pessoa.evento = eEvento;
}

void PinpadVirtual::DefinirTimestampTabelas(const std::string& sTimestamp) {
  ValidarTimestamp(sTimestamp);
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->aparelho.DefinirTimestampTabelas(sTimestamp);
}

std::string PinpadVirtual::TimestampTabelas() const {
  std::lock_guard trava(m_pEstado->mMutex);
  return m_pEstado->aparelho.TimestampTabelas();
}

bool PinpadVirtual::LeituraSuspensa() const {
  std::lock_guard trava(m_pEstado->mMutex);
  return m_pEstado->aparelho.LeituraSuspensa();
}

// Sets the count rather than adding to it, so 0 calls off what is left; the other counted faults
// work the same way.
void PinpadVirtual::NakNosProximos(int iQuadros) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.iNak = iQuadros;
}

void PinpadVirtual::SilencioNosProximos(int iQuadros) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.iSilencio = iQuadros;
}

void PinpadVirtual::SemRespostaNosProximos(int iQuadros) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.iSemResposta = iQuadros;
}

void PinpadVirtual::CheckErradoNaProximaResposta() {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.bCheckErrado = true;
}

void PinpadVirtual::RuidoAntesDoProximoSyn(const std::string& sRuido) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.sRuido = sRuido;
}

void PinpadVirtual::PausaDentroDaProximaResposta(std::uint32_t iMs) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.iPausaMs = iMs;
}

void PinpadVirtual::DividirProximaResposta() {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.bDividir = true;
}

void PinpadVirtual::SemEotNosProximosCancelamentos(int iCans) {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->falhas.iSemEot = iCans;
}

// Queued with number 0 and no frame: a new command does not withdraw the bytes, but an honoured
// CAN does if they are still waiting. The wake-up comes after the lock is released, so the thread
// can take the mutex at once.
void PinpadVirtual::EnviarBrutos(const std::string& sBytes) {
  {
    std::lock_guard trava(m_pEstado->mMutex);
    m_pEstado->fila.Inserir({sBytes, AgoraUs(), 0, {}});
  }
  m_pEstado->terminal.Despertar();
}

// Passes through EnviarResposta, so it uses up the faults meant for the next response and becomes
// the frame that a NAK repeats.
void PinpadVirtual::EnviarQuadro(const std::string& sPayload) {
  {
    std::lock_guard trava(m_pEstado->mMutex);
    m_pEstado->EnviarResposta(sPayload, AgoraUs(), 0);
  }
  m_pEstado->terminal.Despertar();
}

// Returns a copy, since the line thread goes on adding to the record.
std::vector<Recebido> PinpadVirtual::Recebidos() const {
  std::lock_guard trava(m_pEstado->mMutex);
  return m_pEstado->vRecebidos;
}

void PinpadVirtual::LimparRegistro() {
  std::lock_guard trava(m_pEstado->mMutex);
  m_pEstado->vRecebidos.clear();
}

// Counts all entries since the last LimparRegistro, not only new ones, so it returns at once when
// enough are there. The mutex is released during the wait, or the line thread could not record.
bool PinpadVirtual::AguardarRecebidos(std::size_t iQuantos, std::uint32_t iLimiteMs) const {
  std::unique_lock trava(m_pEstado->mMutex);
  return m_pEstado->cvRecebidos.wait_for(trava, std::chrono::milliseconds(iLimiteMs),
                                          [this, iQuantos] { return m_pEstado->vRecebidos.size() >= iQuantos; });
}

InstanteUs PinpadVirtual::UltimaEntregaUs() const {
  std::lock_guard trava(m_pEstado->mMutex);
  return m_pEstado->fila.UltimaEntregaUs();
}

std::map<int, TabelasRede> PinpadVirtual::Tabelas() const {
  std::lock_guard trava(m_pEstado->mMutex);
  return m_pEstado->aparelho.Tabelas();
}

}  // namespace pinpadvirtual
