// A PIN pad that speaks the ABECS serial link on a pseudo-terminal, for tests, benchmarks and the demo.
//
// The device side of the link, as a real PIN pad keeps it: ACK for a good frame, NAK for a frame with a bad
// check value, EOT for CAN, the last response again when the host answers NAK, responses of mnemonic,
// three-digit status, three-digit length and data (an error status alone as the six characters of
// mnemonic and status), notifications "NTM" "000" "032" and 32 characters while a blocking command runs.
// What it answers comes from a scenario; faults can be injected on request; everything it received is
// recorded for the test to read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ferramentas/PinpadVirtual/instante.h"

namespace pinpadvirtual {

// What the virtual PIN pad does with the commands it receives.
struct Resposta {
  int iStatus = 0;          // 0 = success; other values are sent as the six-character error response
  std::string sDados;       // the response data (only with status 0)
  std::uint32_t iAtrasoMs = 0;  // wait this long after the ACK before answering
};

// Something that reached the PIN pad: a whole frame or a lone control byte (CAN, NAK, ...).
struct Recebido {
  std::uint32_t iTickMs = 0;  // plataforma::TickMs() when its last byte arrived
  InstanteUs iInstanteUs = 0;  // the same moment on the clock of instante.h
  bool bQuadro = false;       // true: a frame; false: a single control byte
  bool bCheckOk = false;      // frames: the check value was right
  std::string sPayload;       // frames: the bytes between SYN and ETB
  std::uint8_t cControle = 0; // control bytes: the byte
};

// The tables that "TLI", "TLR" and "TLE" loaded for one network index.
struct TabelasRede {
  std::string sTimestamp;               // the 10 characters given by "TLI"
  std::vector<std::string> vsRegistros;  // each record whole, its three-digit length included
};

// The kinds of card a person can present to the card reading ("GCR"), with the card type each gives.
enum class TipoCartao {
  Magnetico,        // "00": a swiped stripe
  Chip,             // "03": an inserted EMV chip
  SemContato,       // "06": an EMV card tapped
  SemContatoTarja,  // "05": a contactless card that gives stripe data
};

// The card presented. Every text left empty takes the value the PIN pad works out: the card number,
// name, expiry and service code from the tracks when they are given, the tracks from those fields when
// not, and plausible values of the card's kind for the rest. Texts are as in the reading's answer, before
// padding: the expiry as YYMMDD, the service code as three digits.
struct Cartao {
  TipoCartao eTipo = TipoCartao::Magnetico;
  std::string sTrilha1;           // without start and end sentinels, up to 76
  std::string sTrilha2;           // up to 37
  std::string sTrilha3;           // up to 104
  std::string sPan;               // up to 19 digits
  std::string sSequenciaPan;      // 2 digits
  std::string sRotulo;            // application label, up to 16
  std::string sCodigoServico;     // 3 digits
  std::string sNomePortador;      // up to 26
  std::string sValidade;          // YYMMDD
  std::string sNumeroExterno;     // up to 19
  std::string sSaldo;             // 8 digits
  std::string sPaisEmissor;       // 3 digits
  std::string sRede;              // acquirer network (2 digits); empty: the one the reading asked for
  std::string sIndiceAid;         // index of the AID parameter table (2 digits); empty: from the request
  std::string sTipoAplicacao;     // application type selected (2 digits); empty: the one asked for
  std::string sDadosRede;         // the acquirer's data, up to 657
};

// Keys, by the code the PIN pad gives for them (the status of "GKY", the key of a "CKE" key event).
enum class Tecla { Entra = 0, F1 = 4, F2 = 5, F3 = 6, F4 = 7, Limpa = 8, Anula = 13 };

// What "CKE" reports when the host watches for it.
enum class Evento { Tecla, Magnetico, Chip, SemContato };

// The result of the chip's risk management and cardholder verification ("GOC") and of its end ("FNC").
// Each field left empty takes its default: go online, no signature, the PIN checked online when the
// host asked for a PIN, field 55 with the usual tags of a request for authorization, approval at the end
// when the host approved.
struct ResultadoChip {
  std::string sDecisao;             // 1 digit: 0 approved offline, 1 declined offline, 2 go online
  std::string sAssinatura;          // 1 digit: 1 asks for a signature on paper
  std::string sSenhaOffline;        // 1 digit: 1 the PIN was checked by the card
  std::string sTentativasInvalidas; // 1 digit
  std::string sSenhaBloqueada;      // 1 digit
  std::string sSenhaOnline;         // 1 digit: 1 the PIN goes to the host (the PIN block is sent)
  std::string sCampo55;             // field 55 as hexadecimal text
  std::string sDecisaoFinal;        // 1 digit, the decision "FNC" answers: 0 approved, 1 declined
  std::string sScriptsEmissor;      // the issuer script results "FNC" answers, hexadecimal (none by default)
};

class PinpadVirtual {
 public:
  struct Opcoes {
    std::string sCaminhoLink;      // link to the pseudo-terminal to create (e.g. <dir>/COM1); replaced if present
    std::string sArquivoCenario;   // optional scenario file (format in README.md of this folder)
    bool bTempoDeLinha = false;    // keep the wire timing of 19200 baud (about 0.52 ms per byte) in what
                                   // it sends; the host's bytes took their time on the host's own side
  };

  // Creates the pseudo-terminal and the link and starts answering. Throws std::runtime_error on failure.
  explicit PinpadVirtual(const Opcoes& stOpcoes);
  // Stops answering and removes the link.
  ~PinpadVirtual();

  std::string CaminhoLink() const;
  std::string Dispositivo() const;  // the pseudo-terminal's own path (/dev/pts/N)

  // Scenario: the answer to the next commands with this mnemonic ("GIN", "DSP", ...). A mnemonic with no
  // answer set gets its default: status 0 with the data the built-in scenario gives (GIN: a 100-character
  // general information record); an unknown mnemonic gets "ERR010".
  void DefinirResposta(const std::string& sMnemonico, const Resposta& stResposta);
  // Notifications to send (one "NTM" each, 32 characters) before the answer of the next command with this
  // mnemonic, each after the given pause.
  void DefinirNotificacoes(const std::string& sMnemonico, const std::vector<std::string>& vsTextos,
                           std::uint32_t iIntervaloMs);
  // A pause after the ACK before answering this mnemonic, keeping the answer it has (its default too).
  void DefinirAtraso(const std::string& sMnemonico, std::uint32_t iAtrasoMs);

  // What the person does at the PIN pad. A value that does not fit its field throws std::invalid_argument.
  // The card presented to the next card readings (without one, a magnetic card of plausible data).
  void DefinirCartao(const Cartao& stCartao);
  // The key pressed for "GKY" and for "CKE" key events (without one, Entra).
  void DefinirTecla(Tecla eTecla);
  // The PIN block (16 hexadecimal characters) and key serial number (20) of "GPN" and of the online PIN
  // of "GOC"; the serial number goes only with a DUKPT mode, blanks otherwise.
  void DefinirSenha(const std::string& sBlocoSenha, const std::string& sKsn);
  void DefinirResultadoChip(const ResultadoChip& stResultado);
  // What "CKE" reports (without one: the card presented, when the host watches for its kind; else a key).
  void DefinirEvento(Evento eEvento);
  // The timestamp of the tables the PIN pad holds, against which each card reading is checked; a table
  // load ("TLI" to "TLE") completed later replaces it. Ten characters; "0000000000" at start.
  void DefinirTimestampTabelas(const std::string& sTimestamp);
  std::string TimestampTabelas() const;
  // Whether a card reading stopped on out-of-date tables waits for "GCR" alone to resume it.
  bool LeituraSuspensa() const;

  // Faults. Each applies to the next frames (or the next CAN) and then wears off.
  void NakNosProximos(int iQuadros);               // answer NAK instead of ACK (the frame is not taken)
  void SilencioNosProximos(int iQuadros);          // neither ACK nor answer
  void SemRespostaNosProximos(int iQuadros);       // ACK, but never answer
  void CheckErradoNaProximaResposta();             // the next response goes out with a wrong check value once;
                                                   // the host's NAK then gets the good copy
  void RuidoAntesDoProximoSyn(const std::string& sRuido);  // bytes sent before the next response's SYN
  void PausaDentroDaProximaResposta(std::uint32_t iMs);    // a gap in the middle of the next response
  void DividirProximaResposta();                   // the next response is written in two parts
  void SemEotNosProximosCancelamentos(int iCans);  // ignore CAN (no EOT) this many times

  // Writes bytes to the host as they are (frames built by the test, stray controls, ...).
  void EnviarBrutos(const std::string& sBytes);
  // Frames a payload and sends it to the host, unsolicited.
  void EnviarQuadro(const std::string& sPayload);

  // Record of what reached the PIN pad, oldest first.
  std::vector<Recebido> Recebidos() const;
  void LimparRegistro();
  // Waits until at least iQuantos entries are recorded or iLimiteMs passes; true when they are.
  bool AguardarRecebidos(std::size_t iQuantos, std::uint32_t iLimiteMs) const;

  // When the last byte of the last thing sent whole (a response, a control) was handed to the line, on the
  // clock of instante.h; 0 before anything was sent. With the wire timing kept, that is the moment the
  // byte would have crossed a real line.
  InstanteUs UltimaEntregaUs() const;
  // What the table loads left in the PIN pad, by network index (a "TLE" without "TLR" removes its entry).
  std::map<int, TabelasRede> Tabelas() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> m_pEstado;
};

// Check value of the link (CRC-16, polynomial 0x1021, initial 0, XMODEM form).
std::uint16_t Crc16(const std::string& sBytes);
// The frame of a payload: SYN, payload, ETB, check value high byte first.
std::string Enquadrar(const std::string& sPayload);

}  // namespace pinpadvirtual
