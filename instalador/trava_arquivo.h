// A lock between processes made of a file that only one of them can create.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace instalador {

class TravaArquivo {
 public:
  TravaArquivo() = default;
  ~TravaArquivo() { Libera(); }
  TravaArquivo(const TravaArquivo&) = delete;
  TravaArquivo& operator=(const TravaArquivo&) = delete;

  // Creates sCaminho for exclusive use, trying again after growing pauses (100 microseconds, then 1.5
  // times longer each time, at most 100 ms) while another process holds it, for at most tLimite.
  // Returns the reason on failure.
  std::optional<std::string> Toma(const std::string& sCaminho,
                                  std::chrono::milliseconds tLimite = std::chrono::seconds(3));

  // Deletes the lock file when this object holds it.
  void Libera();

 private:
  std::string m_sCaminho;
};

}  // namespace instalador
