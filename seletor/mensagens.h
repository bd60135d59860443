// The message boxes of the selector, behind an interface so that the flow runs without a screen.
#pragma once

#include <string>

namespace seletor {

// Texts come in the system's own 8-bit code page (file paths included).
class VMensagens {
 public:
  // A plain notice, dismissed with OK.
  virtual void Informar(const std::string& sTexto) = 0;
  // An error that stopped what the user asked for; the window stays open.
  virtual void Erro(const std::string& sTexto) = 0;

 protected:
  ~VMensagens() = default;
};

}  // namespace seletor
