/*
 * Creates folders and locates the running program's folder through wide-character Win32 calls.
 */
#include "plataforma/caminhos.h"

#include <windows.h>

#include "plataforma/arquivo.h"

namespace plataforma {

std::string CaminhoNativo(std::string_view sCaminho) { return std::string(sCaminho); }

bool CriarPasta(const std::string& sCaminho, int& iErro) {
  const std::filesystem::path pasta = CaminhoDoSistema(sCaminho);
  if (CreateDirectoryW(pasta.c_str(), nullptr)) return true;
  // Saved before GetFileAttributesW can overwrite it; an existing folder counts as success with
  // iErro still set, an existing file does not.
  iErro = static_cast<int>(GetLastError());
  const DWORD iAtributos = GetFileAttributesW(pasta.c_str());
  return iErro == ERROR_ALREADY_EXISTS && iAtributos != INVALID_FILE_ATTRIBUTES &&
         (iAtributos & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string PastaDoPrograma() {
  wchar_t acCaminho[32768];
  const DWORD iTamanho = GetModuleFileNameW(nullptr, acCaminho, static_cast<DWORD>(std::size(acCaminho)));
  // A length equal to the buffer size means a cut path.
  if (iTamanho == 0 || iTamanho >= std::size(acCaminho)) return ".";
  return TextoDoCaminho(std::filesystem::path(std::wstring(acCaminho, iTamanho)).parent_path());
}

}  // namespace plataforma
