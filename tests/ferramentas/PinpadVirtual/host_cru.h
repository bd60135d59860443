// The host side of the link, raw: opens the port through the link as the serial layer opens any port,
// writes the bytes the test gives and reads what the virtual PIN pad sends, with nothing in between.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plataforma/serial.h"

namespace testes {

class HostCru {
 public:
  explicit HostCru(const std::string& sCaminho);

  void Enviar(const std::string& sBytes);

  // Reads until iQuantos bytes came or iLimiteMs passed; returns what came.
  std::string Ler(std::size_t iQuantos, std::uint32_t iLimiteMs = 3000);
  // Reads until a whole frame (SYN ... ETB and two bytes) came, and returns everything up to its end:
  // controls or noise in front of it included. Empty when iLimiteMs passed first.
  std::string LerAteQuadro(std::uint32_t iLimiteMs = 3000);
  // Reads whatever comes until the line has been quiet for iQuietoMs (the way to see that nothing comes).
  std::string LerAteSilencio(std::uint32_t iQuietoMs = 300);
  // What is waiting right now, after the first byte came (up to iLimiteMs for it).
  std::string LerDisponivel(std::uint32_t iLimiteMs = 3000);

 private:
  bool Receber(std::uint32_t iLimiteMs);

  std::unique_ptr<plataforma::PortaSerial> m_pPorta;
  std::string m_sPendente;  // read but not yet handed to the test
};

// A frame built here independently of the tool's own code.
std::string Quadro(const std::string& sPayload);

}  // namespace testes
