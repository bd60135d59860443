// Serial ports, named as Windows names them ("COM1", "COM12").
//
// On Windows "COMn" is the device "\\.\COMn". Elsewhere "COMn" is the entry "COMn" of the folder named by
// the environment variable PORTAS_SERIAIS when that entry exists (a link to /dev/ttyACM0, a
// pseudo-terminal, ...), and otherwise /dev/ttyS<n-1>.
//
// A port is opened for the caller alone, in raw mode, with DTR and RTS on and no flow control; reads
// never wait: they return at once with whatever bytes have arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plataforma {

enum class Paridade { Nenhuma = 0, Impar = 1, Par = 2 };
enum class BitsParada { Um = 0, UmEMeio = 1, Dois = 2 };

struct ParametrosSerial {
  std::uint32_t iBaud = 19200;
  int iBitsDados = 8;
  Paridade eParidade = Paridade::Nenhuma;
  BitsParada eBitsParada = BitsParada::Um;
};

class PortaSerial {
 public:
  // Opens and configures the port. On failure returns null and puts the system's error code in iErro
  // (its text comes from TextoErroSistema); a port that opened but refused its settings is closed again.
  static std::unique_ptr<PortaSerial> Abrir(std::string_view sNome, const ParametrosSerial& stParametros,
                                            int& iErro);

  ~PortaSerial();
  PortaSerial(const PortaSerial&) = delete;
  PortaSerial& operator=(const PortaSerial&) = delete;

  // A wait of AguardarLeitura without a time limit.
  static constexpr std::uint32_t ESPERA_SEM_LIMITE = UINT32_MAX;

  // Copies up to iMax bytes that have already arrived into pDestino. Returns how many (0 when none is
  // waiting, and on a line that hung up) or -1 when the port failed.
  long Ler(std::uint8_t* pDestino, std::size_t iMax);

  // Writes the bytes, waiting at most 2000 ms plus 100 ms per byte for the driver to take them all.
  // Returns how many were written, or -1 when nothing could be written (a line that hung up takes nothing).
  long Escrever(const std::uint8_t* pOrigem, std::size_t iTamanho);

  // Waits until a byte is waiting to be read, iMs milliseconds have passed (ESPERA_SEM_LIMITE: never) or
  // another thread called Despertar. Returns true when a byte is waiting. The wait in which the line
  // hangs up ends then (false, and Desligada tells why); on a line that hung up nothing can arrive, so
  // later waits end only by the time or by Despertar.
  bool AguardarLeitura(std::uint32_t iMs);

  // True once the device went away (a USB PIN pad pulled out, the other side of a pseudo-terminal closed):
  // nothing arrives and nothing can be written until the port is closed and opened again. Noticed by
  // Ler, Escrever and AguardarLeitura; asked by the thread that uses the port.
  bool Desligada() const;

  // Ends, from any thread, a wait of AguardarLeitura that is under way or the next one to start.
  void Despertar();

  // Path of the device that the port name stands for: on Linux the entry of that name in the folder
  // PORTAS_SERIAIS names (missing or not, so that a port not there is no port), else /dev/ttyS<n-1>.
  static std::string CaminhoDispositivo(std::string_view sNome);

 private:
  struct Estado;
  explicit PortaSerial(std::unique_ptr<Estado> pEstado);
  std::unique_ptr<Estado> m_pEstado;
};

}  // namespace plataforma
