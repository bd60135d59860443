// Command records as the exports build them, and the numbers read from the caller's areas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace pinvex {

// A length or count field of the callers' areas and of table records: three digits.
inline constexpr std::size_t TAM_CAMPO_TAMANHO = 3;

// Exactly iDigitos characters read as a decimal integer in the usual way: leading blanks and a sign are
// taken, reading stops at the first other character, and no digits give 0.
int LerNumero(const char* pcTexto, std::size_t iDigitos);
inline int LerNumero(const std::uint8_t* pcTexto, std::size_t iDigitos) {
  return LerNumero(reinterpret_cast<const char*>(pcTexto), iDigitos);
}

// Length of the block of a list of chip tags: its three-digit count and two characters per tag.
int TamanhoBlocoTags(const char* pcTags);

// Builds a record in a buffer of its own: the mnemonic, then blocks each led by its length as three
// digits. Its own, so that a wait for a response (which clears the command buffer) or a second builder
// cannot change a record that is still to be sent.
class MontadorRegistro {
 public:
  static constexpr int TAM_MAX_BLOCO = 999;  // what three digits can say

  explicit MontadorRegistro(std::string_view sMnemonico);

  // A block of the first iTamanho characters of pcArea. False, with nothing added, when the length does
  // not fit its three digits (below 0 or above 999).
  bool Bloco(const char* pcArea, int iTamanho);
  // A block made of several pieces, for the few commands whose block is not one run of the caller's area.
  bool Bloco(std::initializer_list<std::string_view> asPartes);

  const std::uint8_t* Dados() const { return m_acDados.data(); }
  std::size_t Tamanho() const { return m_acDados.size(); }

 private:
  void Acrescentar(const char* pcDados, std::size_t iTamanho);
  bool Cabecalho(int iTamanho);
  std::vector<std::uint8_t> m_acDados;
};

}  // namespace pinvex
