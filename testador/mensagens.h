// The tester's message boxes, behind an interface so that its flow runs without a screen.
#pragma once

#include <string>

namespace testador {

class VMensagens {
 public:
  // A notice dismissed with OK; the text is Windows-1252 and may hold line feeds.
  virtual void Informar(const std::string& sTexto) = 0;

 protected:
  ~VMensagens() = default;
};

}  // namespace testador
