// A virtual PIN pad on a pseudo-terminal, reachable as the port COM<n> through PORTAS_SERIAIS.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "plataforma/relogio.h"

namespace testepinvex {

class PinpadDeTeste {
 public:
  explicit PinpadDeTeste(int iPorta, bool bTempoDeLinha = false) {
    static int iSequencia = 0;
    m_pasta = std::filesystem::temp_directory_path() /
              ("pinvex-" + std::to_string(plataforma::IdProcesso()) + "-" + std::to_string(++iSequencia));
    std::filesystem::create_directories(m_pasta);
    setenv("PORTAS_SERIAIS", m_pasta.c_str(), 1);
    pinpadvirtual::PinpadVirtual::Opcoes stOpcoes;
    stOpcoes.sCaminhoLink = (m_pasta / ("COM" + std::to_string(iPorta))).string();
    stOpcoes.bTempoDeLinha = bTempoDeLinha;
    m_pPinpad = std::make_unique<pinpadvirtual::PinpadVirtual>(stOpcoes);
  }
  ~PinpadDeTeste() {
    m_pPinpad.reset();
    unsetenv("PORTAS_SERIAIS");
    std::error_code erro;
    std::filesystem::remove_all(m_pasta, erro);
  }
  PinpadDeTeste(const PinpadDeTeste&) = delete;
  PinpadDeTeste& operator=(const PinpadDeTeste&) = delete;

  pinpadvirtual::PinpadVirtual* operator->() { return m_pPinpad.get(); }
  pinpadvirtual::PinpadVirtual& operator*() { return *m_pPinpad; }

  // The payloads of the frames that reached the PIN pad, oldest first.
  std::vector<std::string> Quadros() const {
    std::vector<std::string> vs;
    for (const auto& stRecebido : m_pPinpad->Recebidos())
      if (stRecebido.bQuadro) vs.push_back(stRecebido.sPayload);
    return vs;
  }
  // How many times the control byte reached the PIN pad.
  int Controles(std::uint8_t cControle) const {
    int iQuantos = 0;
    for (const auto& stRecebido : m_pPinpad->Recebidos())
      if (!stRecebido.bQuadro && stRecebido.cControle == cControle) ++iQuantos;
    return iQuantos;
  }

 private:
  std::filesystem::path m_pasta;
  std::unique_ptr<pinpadvirtual::PinpadVirtual> m_pPinpad;
};

}  // namespace testepinvex
