// Reading and writing the fixed-width fields of the ABECS areas. Nothing here reads or writes past the
// size it is given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly {

// A field as a text of its own length.
template <std::size_t N>
std::string Texto(const char (&acCampo)[N]) {
  return std::string(acCampo, N);
}

// The characters of a field read as a decimal number; 0 when any of them is not a digit.
int NumeroDoCampo(const char* pcCampo, std::size_t iTam);
template <std::size_t N>
int NumeroDoCampo(const char (&acCampo)[N]) {
  return NumeroDoCampo(acCampo, N);
}

// A whole text read as a decimal integer (a sign allowed); 0 when it is not one.
int InteiroDoTexto(std::string_view sTexto);

// The first iDigitos characters of sTexto read as Pinvex reads its callers' length and count fields: the
// usual decimal conversion (leading blanks and a sign taken, stopping at the first other character, no
// digits giving 0). A text shorter than iDigitos is read as far as it goes.
int NumeroComoPinvex(std::string_view sTexto, std::size_t iDigitos);

// At most iTamDestino characters of sOrigem into pcDestino; the rest of pcDestino is left alone.
void CopiaCortada(char* pcDestino, std::size_t iTamDestino, std::string_view sOrigem);

// The number in decimal with at least iDigitos digits ("%0*d").
std::string Decimal(int iNumero, int iDigitos);

// A text of iTam characters: sTexto cut or completed with blanks.
std::string CompletaComBrancos(std::string_view sTexto, std::size_t iTam);

// The characters of a zero-terminated area of at most iMaximo characters, up to its first zero.
std::string TextoAteZero(const char* pcArea, std::size_t iMaximo);

// A new terminated text for the host, released with _LiberaTexto.
char* NovoTexto(std::string_view sTexto);

}  // namespace tessaly
