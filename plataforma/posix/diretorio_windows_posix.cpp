/*
 * Chooses the folder that stands for the Windows directory: WINDIR when set and not empty,
 * otherwise a fixed folder under the user's home. DiretorioWindows only works out the name, while
 * DiretorioWindowsPronto also creates the default folder.
 */
#include "plataforma/diretorio_windows.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "plataforma/caminhos.h"

namespace plataforma {
namespace {

constexpr const char* kVariavelWindir = "WINDIR";
constexpr const char* kPastaPadraoNaCasa = "/.tef/windows";

std::string PastaDaCasa() {
  if (const char* pcCasa = std::getenv("HOME"); pcCasa != nullptr && *pcCasa != '\0') return pcCasa;
  long iTamanho = sysconf(_SC_GETPW_R_SIZE_MAX);
  // The system may give no size limit (-1), and then 16384 bytes are used.
  std::vector<char> vcBuffer(iTamanho > 0 ? static_cast<std::size_t>(iTamanho) : 16384);
  passwd stUsuario{};
  passwd* pstAchado = nullptr;
  if (getpwuid_r(getuid(), &stUsuario, vcBuffer.data(), vcBuffer.size(), &pstAchado) == 0 &&
      pstAchado != nullptr && pstAchado->pw_dir != nullptr && *pstAchado->pw_dir != '\0')
    return pstAchado->pw_dir;
  // No home at all: the folder is taken relative to the current one rather than in a shared place.
  return ".";
}

// Stops at one character so that "/" stays the root.
std::string SemBarraFinal(std::string sPasta) {
  while (sPasta.size() > 1 && sPasta.back() == '/') sPasta.pop_back();
  return sPasta;
}

const char* ValorWindir() {
  const char* pcWindir = std::getenv(kVariavelWindir);
  return (pcWindir != nullptr && *pcWindir != '\0') ? pcWindir : nullptr;
}

}  // namespace

std::string DiretorioWindows() {
  if (const char* pcWindir = ValorWindir()) return SemBarraFinal(CaminhoNativo(pcWindir));
  // All slashes go, because the constant begins with one: "/home/loja/" gives
  // "/home/loja/.tef/windows", and a home of "/" gives "/.tef/windows".
  std::string sCasa = PastaDaCasa();
  while (!sCasa.empty() && sCasa.back() == '/') sCasa.pop_back();
  return sCasa + kPastaPadraoNaCasa;
}

std::string DiretorioWindowsPronto() {
  std::string sPasta = DiretorioWindows();
  // A folder named by WINDIR is never created here. A failed creation is not reported; it shows
  // when a file is opened there.
  if (ValorWindir() == nullptr) {
    std::error_code erro;
    std::filesystem::create_directories(sPasta, erro);
  }
  return sPasta;
}

}  // namespace plataforma
