#include <algorithm>

#include "Comum/Cseguranca.h"

namespace Cseguranca {

namespace {

// Texts this short carry no whole card number, and are never masked.
constexpr std::size_t kMaximoSemMascara = 10;
// Digits of the card number left in view at its start and at its end.
constexpr std::size_t kVisiveisInicio = 6;
constexpr std::size_t kVisiveisFim = 4;
constexpr char kOculto = '*';

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// Masks the characters from position iDe to position iAte, both counted from 1 and included.
void MascaraTrecho(std::string& sTexto, std::size_t iDe, std::size_t iAte) {
  iAte = std::min(iAte, sTexto.size());
  for (std::size_t iPos = iDe; iPos <= iAte; ++iPos) sTexto[iPos - 1] = MascaraCaractere(sTexto[iPos - 1]);
}

}  // namespace

char MascaraCaractere(char c) {
  if (EhDigito(c)) return kOculto;
  if (c >= 'A' && c <= 'Z') return 'Z';
  if (c >= 'a' && c <= 'z') return 'z';
  return c;
}

bool JaMascarado(std::string_view sTexto) {
  const std::size_t c = sTexto.size();
  if (c <= kMaximoSemMascara) return true;
  // Positions 7 to c - 4, counted from 1.
  const std::string_view sMeio = sTexto.substr(kVisiveisInicio, c - kVisiveisFim - kVisiveisInicio);
  return std::all_of(sMeio.begin(), sMeio.end(), [](char ch) { return ch == kOculto; });
}

std::string MascaraCartao(std::string_view sTexto) {
  std::string sMascarado(sTexto);
  if (JaMascarado(sTexto)) return sMascarado;
  const std::size_t c = sTexto.size();
  // A track starts with its sentinel ("B", ";"); the card number follows it.
  const std::size_t s = EhDigito(sTexto[0]) ? 1 : 2;
  // First position after the card number's digits, or 0 when the text ends inside them.
  std::size_t e = 0;
  for (std::size_t iPos = s; iPos <= c; ++iPos) {
    if (!EhDigito(sTexto[iPos - 1])) {
      e = iPos;
      break;
    }
  }
  if (e < 5) {
    MascaraTrecho(sMascarado, s + kVisiveisInicio, c - kVisiveisFim);
  } else {
    // The digits between the first six and the last four, then the separator and all after it.
    MascaraTrecho(sMascarado, s + kVisiveisInicio, e - 5);
    MascaraTrecho(sMascarado, e, c);
  }
  return sMascarado;
}

std::string MascaraTotal(std::string_view sTexto) { return std::string(sTexto.size(), kOculto); }

}  // namespace Cseguranca
