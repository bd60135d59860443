// The serial ports a test gives the tester: a folder of its own made the serial-port folder
// (PORTAS_SERIAIS) of the process, with virtual PIN pads, ports held by someone else and entries that are
// no serial port. The machine's own ports (/dev/ttyS<n-1>) are never touched: a port the test does not
// name, whose device the machine has, is covered by an entry that is no serial port.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "plataforma/serial.h"

namespace testador_teste {

class PortasDeTeste {
 public:
  PortasDeTeste();
  ~PortasDeTeste();
  PortasDeTeste(const PortasDeTeste&) = delete;
  PortasDeTeste& operator=(const PortasDeTeste&) = delete;

  // A virtual PIN pad at COM<iPorta>.
  pinpadvirtual::PinpadVirtual& Pinpad(int iPorta);
  // A device at COM<iPorta> that this test holds open, as another program would.
  void Ocupada(int iPorta);
  // An entry COM<iPorta> that is a plain file, not a serial port.
  void NaoSerial(int iPorta);
  // Covers the machine's own ports that the test did not name; call it after naming the test's ports.
  void CobrePortasDaMaquina();

  // The ports CobrePortasDaMaquina covered.
  const std::set<int>& Cobertas() const { return m_cobertas; }
  const std::filesystem::path& Pasta() const { return m_pasta; }

  // The payloads of the frames that reached the PIN pad at COM<iPorta>, oldest first.
  std::vector<std::string> Quadros(int iPorta) const;

 private:
  std::filesystem::path Entrada(int iPorta) const;

  std::filesystem::path m_pasta;
  std::map<int, std::unique_ptr<pinpadvirtual::PinpadVirtual>> m_pinpads;
  std::vector<std::unique_ptr<plataforma::PortaSerial>> m_ocupadas;
  std::set<int> m_cobertas;
};

}  // namespace testador_teste
