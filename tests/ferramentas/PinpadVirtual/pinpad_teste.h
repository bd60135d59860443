// A fresh virtual PIN pad on its own link, and a raw host on the other side of it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "host_cru.h"

namespace testes {

inline std::filesystem::path PastaTemporaria(const std::string& sPrefixo) {
  static std::atomic<int> iContador{0};
  const auto pasta = std::filesystem::temp_directory_path() /
                     (sPrefixo + "-" + std::to_string(getpid()) + "-" + std::to_string(iContador++));
  std::filesystem::create_directories(pasta);
  return pasta;
}

class PinpadTeste : public ::testing::Test {
 protected:
  void SetUp() override { Iniciar({}); }
  void TearDown() override {
    m_pHost.reset();
    m_pPinpad.reset();
    std::filesystem::remove_all(m_pasta);
  }

  // Starts the PIN pad with these options (the link is always COM1 of the test's folder).
  void Iniciar(pinpadvirtual::PinpadVirtual::Opcoes stOpcoes) {
    m_pHost.reset();
    m_pPinpad.reset();
    if (m_pasta.empty()) m_pasta = PastaTemporaria("pinpad-virtual");
    stOpcoes.sCaminhoLink = (m_pasta / "COM1").string();
    m_pPinpad = std::make_unique<pinpadvirtual::PinpadVirtual>(stOpcoes);
    m_pHost = std::make_unique<HostCru>(stOpcoes.sCaminhoLink);
  }

  // Sends the framed command and returns the ACK and the response frame that follow it.
  std::string Trocar(const std::string& sComando) {
    m_pHost->Enviar(Quadro(sComando));
    return m_pHost->LerAteQuadro();
  }

  std::filesystem::path m_pasta;
  std::unique_ptr<pinpadvirtual::PinpadVirtual> m_pPinpad;
  std::unique_ptr<HostCru> m_pHost;
};

// A block: its length in three digits, then its characters.
inline std::string Bloco(const std::string& sDados) {
  char acTam[24];
  std::snprintf(acTam, sizeof acTam, "%03zu", sDados.size());
  return acTam + sDados;
}

// A card reading as the host sends it: network (2), application type (2), amount (12), date (6),
// time (6), the table timestamp (10), the count of entries (2) and the entries (network and table index).
inline std::string ComandoLeitura(const std::string& sTimestamp = "0000000000", const std::string& sEntradas = "") {
  char acQtd[24];
  std::snprintf(acQtd, sizeof acQtd, "%02zu", sEntradas.size() / 4);
  return "GCR" + Bloco("0102" "000000012345" "261214" "101500" + sTimestamp + acQtd + sEntradas);
}

// The payload of the one frame at the end of what came (an ACK or noise before it allowed); a text
// that says so when the bytes end in no good frame.
inline std::string Payload(const std::string& sBytes) {
  const std::size_t iSyn = sBytes.find('\x16');
  if (iSyn == std::string::npos || sBytes.size() < iSyn + 4) return "<sem quadro>";
  const std::string sPayload = sBytes.substr(iSyn + 1, sBytes.size() - iSyn - 4);
  if (sBytes.substr(iSyn) != Quadro(sPayload)) return "<quadro ruim>";
  return sPayload;
}

inline const std::string kAck = "\x06";
inline const std::string kNak = "\x15";
inline const std::string kCan = "\x18";
inline const std::string kEot = "\x04";

}  // namespace testes
