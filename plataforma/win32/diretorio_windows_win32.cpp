#include "plataforma/diretorio_windows.h"

#include <windows.h>

namespace plataforma {

std::string DiretorioWindows() {
  char acPasta[MAX_PATH + 1] = {};
  const UINT iTamanho = GetWindowsDirectoryA(acPasta, sizeof acPasta);
  if (iTamanho == 0 || iTamanho >= sizeof acPasta) return "C:\\Windows";
  std::string sPasta(acPasta, iTamanho);
  // Only the root of a drive keeps its separator ("C:\").
  if (sPasta.size() > 3 && sPasta.back() == '\\') sPasta.pop_back();
  return sPasta;
}

// The Windows directory always exists.
std::string DiretorioWindowsPronto() { return DiretorioWindows(); }

}  // namespace plataforma
