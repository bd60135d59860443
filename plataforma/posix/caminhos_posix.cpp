/*
 * Path helpers: converts separators, makes a folder and finds the folder of the running program.
 */
#include "plataforma/caminhos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "plataforma/chamadas_sistema.h"

namespace plataforma {

std::string CaminhoNativo(std::string_view sCaminho) {
  std::string sNativo(sCaminho);
  std::replace(sNativo.begin(), sNativo.end(), '\\', '/');
  return sNativo;
}

// Makes one level only. A folder already there counts as success, though iErro then holds EEXIST;
// a plain file of that name is a failure.
bool CriarPasta(const std::string& sCaminho, int& iErro) {
  if (Chamadas().pCriarPasta(sCaminho.c_str(), 0777) == 0) return true;
  iErro = errno;
  struct stat stExistente {};
  return iErro == EEXIST && stat(sCaminho.c_str(), &stExistente) == 0 && S_ISDIR(stExistente.st_mode);
}

std::string PastaDoPrograma() {
  char acCaminho[PATH_MAX];
  // readlink adds no NUL, so the string is built from the returned length.
  const ssize_t iTamanho = readlink("/proc/self/exe", acCaminho, sizeof acCaminho - 1);
  if (iTamanho <= 0) return ".";
  std::string sCaminho(acCaminho, static_cast<std::size_t>(iTamanho));
  const auto iBarra = sCaminho.rfind('/');
  if (iBarra == std::string::npos) return ".";
  // A program in the root keeps "/", since cutting at position 0 would leave an empty path.
  if (iBarra == 0) return "/";
  sCaminho.resize(iBarra);
  return sCaminho;
}

}  // namespace plataforma
