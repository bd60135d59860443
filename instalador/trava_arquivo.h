// The lock between runs of the installer around the cookie file: a file that one run at a time holds
// locked, and that the system lets go when its holder ends, however it ends.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "plataforma/arquivo.h"

namespace instalador {

class TravaArquivo {
 public:
  // Takes the lock on sCaminho, trying again after growing pauses (100 microseconds, then 1.5 times
  // longer each time, at most 100 ms) while another run holds it, for at most tLimite. Returns the
  // reason on failure.
  std::optional<std::string> Toma(const std::string& sCaminho,
                                  std::chrono::milliseconds tLimite = std::chrono::seconds(3));

  // Deletes the lock file and lets the lock go, when this object holds it.
  void Libera();

 private:
  plataforma::TravaDeArquivo m_trava;
};

}  // namespace instalador
