// The pseudo-terminal that stands for the PIN pad's cable, and the link that names it for the host.
//
// The PIN pad holds the master side; the host opens the slave side through the link as it opens a
// serial port. The PIN pad keeps a slave descriptor of its own open so that the line does not hang up
// between two opens of the host, and gives the line back to a host that left it exclusive on closing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pinpadvirtual {

class PseudoTerminal {
 public:
  // Creates the pseudo-terminal in raw mode and the link to it (replacing a link already there; the
  // link's folder must exist). Throws std::runtime_error with the reason.
  explicit PseudoTerminal(const std::string& sCaminhoLink);
  // Removes the link when it still names this pseudo-terminal.
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& Dispositivo() const { return m_sDispositivo; }
  const std::string& CaminhoLink() const { return m_sCaminhoLink; }

  struct Eventos {
    bool bLeitura = false;  // bytes from the host are waiting
    bool bEscrita = false;  // the line takes bytes again
  };
  // Waits for bytes of the host, for room to write (when asked), for Despertar or for iLimiteUs
  // microseconds (-1: no limit). Host opens and closes are looked after here too.
  Eventos Aguardar(std::int64_t iLimiteUs, bool bQuerEscrever);
  // Ends a wait of Aguardar, from any thread (the next one when none is under way).
  void Despertar();

  // Bytes that arrived from the host (0 when none) or -1 when the line failed.
  long Ler(char* pDestino, std::size_t iMax);
  // Bytes taken for the host (0 when the line has no room now) or -1 when the line failed. While no host
  // has the port open they are taken and lost.
  long Escrever(const char* pOrigem, std::size_t iTam);

 private:
  void AtenderAberturas();
  void Fechar();

  std::string m_sCaminhoLink;
  std::string m_sDispositivo;
  int m_iMestre = -1;
  int m_iEscravo = -1;
  int m_aiDespertador[2] = {-1, -1};
  int m_iObservador = -1;      // notices of the host opening and closing the slave side
  int m_iAberturasHost = 0;
};

}  // namespace pinpadvirtual
