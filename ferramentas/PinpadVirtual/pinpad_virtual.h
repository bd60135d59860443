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
