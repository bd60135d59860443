// The Linux end of the control line (controle_remoto.h): PIN pads made on request of programs in other
// processes, such as Windows test programs under Wine.
#pragma once

#include <cstdint>
#include <string>

namespace pinpadvirtual {

class ServidorControle {
 public:
  // Listens on 127.0.0.1:iPorta (0: a free port the system picks); throws std::runtime_error when it cannot.
  ServidorControle(std::uint16_t iPorta, std::string sPastaPortas);

  // The TCP port it listens on.
  std::uint16_t Porta() const;
  ~ServidorControle();
  ServidorControle(const ServidorControle&) = delete;
  ServidorControle& operator=(const ServidorControle&) = delete;

  // Serves each connection on a thread of its own: a PIN pad whose link is made in the folder of ports
  // under the port name the connection asks for ("COM3"), alive until the connection closes. Returns only
  // when accepting fails (std::runtime_error).
  void Servir();

 private:
  int m_iEscuta = -1;
  std::string m_sPastaPortas;
};

}  // namespace pinpadvirtual
