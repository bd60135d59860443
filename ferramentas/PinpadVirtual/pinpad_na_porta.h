// A virtual PIN pad on a pseudo-terminal that a host reaches as the port COM<n>: a folder of its own is
// made the serial-port folder (PORTAS_SERIAIS) of the process while it lives. The one PIN pad fixture of
// the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace pinpadvirtual {

class PinpadNaPorta {
 public:
  // Throws std::runtime_error when the pseudo-terminal cannot be made.
  explicit PinpadNaPorta(int iPorta, bool bTempoDeLinha = false);
  ~PinpadNaPorta();
  PinpadNaPorta(const PinpadNaPorta&) = delete;
  PinpadNaPorta& operator=(const PinpadNaPorta&) = delete;

  PinpadVirtual* operator->() { return m_pPinpad.get(); }
  PinpadVirtual& operator*() { return *m_pPinpad; }
  const std::filesystem::path& Pasta() const { return m_pasta; }

  // The payloads of the frames that reached the PIN pad, oldest first.
  std::vector<std::string> Quadros() const;
  // How many times the control byte reached the PIN pad.
  int Controles(std::uint8_t cControle) const;

 private:
  std::filesystem::path m_pasta;
  std::unique_ptr<PinpadVirtual> m_pPinpad;
};

}  // namespace pinpadvirtual
