// The selector's message boxes on the screen.
#pragma once

#include "seletor/mensagens.h"

namespace seletor {

// Boxes titled with the program's name, modal over the whole program, as the notices of a small tool are.
class CCaixasMensagem final : public VMensagens {
 public:
  void Informar(const std::string& sTexto) override;
  void Erro(const std::string& sTexto) override;
};

}  // namespace seletor
