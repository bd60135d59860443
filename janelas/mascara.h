// The masked edit's text rules, apart from any control: a mask such as "99.999.999/9999-99;_" has a
// digit slot for each "9", literal characters elsewhere, and after ";" the character that shows an
// empty slot. The edit keeps only the digits typed; what it shows is the mask filled with them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace janelas {

class Mascara {
 public:
  explicit Mascara(std::string_view sMascara);

  // How many digits the mask holds.
  std::size_t Vagas() const { return m_iVagas; }
  // The text shown for these digits (extra digits and anything that is not a digit are dropped).
  std::string Mostra(std::string_view sDigitos) const;
  // The digits of a shown or typed text, at most Vagas() of them.
  std::string Digitos(std::string_view sTexto) const;
  // Where the caret goes after iDigitos digits: just past the last filled slot (the first slot when none is).
  std::size_t PosicaoApos(std::size_t iDigitos) const;

 private:
  std::string m_sModelo;  // the mask without its ";_" part, "9" for each slot
  char m_cVazio = '_';
  std::size_t m_iVagas = 0;
};

}  // namespace janelas
