// A fresh virtual PIN pad on its own link, and a raw host on the other side of it.
#pragma once

#include <unistd.h>

#include <atomic>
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

inline const std::string kAck = "\x06";
inline const std::string kNak = "\x15";
inline const std::string kCan = "\x18";
inline const std::string kEot = "\x04";

}  // namespace testes
