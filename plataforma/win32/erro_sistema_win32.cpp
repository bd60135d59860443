#include "plataforma/erro_sistema.h"

#include <windows.h>

namespace plataforma {

int UltimoErroSistema() { return static_cast<int>(GetLastError()); }

void DefinirUltimoErroSistema(int iCodigo) { SetLastError(static_cast<DWORD>(iCodigo)); }

std::string TextoErroSistema(int iCodigo) {
  char acTexto[512] = {};
  const DWORD iTamanho =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(iCodigo),
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), acTexto, sizeof acTexto, nullptr);
  // Without a system message the number itself is the text, as in "erro 7" for code 7.
  if (iTamanho == 0) return "erro " + std::to_string(iCodigo);
  // System messages usually end in a line break, hence the trimming.
  std::string sTexto(acTexto, iTamanho);
  while (!sTexto.empty() && (sTexto.back() == '\n' || sTexto.back() == '\r' || sTexto.back() == ' ')) sTexto.pop_back();
  return sTexto;
}

}  // namespace plataforma
