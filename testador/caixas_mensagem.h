// The tester's message boxes on the screen.
#pragma once

#include "testador/mensagens.h"

namespace testador {

// A box titled with the program's name and an OK button, modal over the whole program.
class CCaixasMensagem final : public VMensagens {
 public:
  void Informar(const std::string& sTexto) override;
};

}  // namespace testador
