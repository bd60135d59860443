// Shared libraries loaded at run time, named as Windows names them.
//
// On Windows the name goes to LoadLibrary as it is. Elsewhere a name "Xyz.dll", with or without a folder
// in front, is the file "libxyz.so" (stem in lower case) in that folder; a name without a folder is looked
// for first in the running program's folder, then where the system's loader looks. Any other name (a path
// of a ".so" file) is used as it is. Backslashes in the name are read as slashes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plataforma {

class BibliotecaDinamica {
 public:
  // Loads the library. On failure returns null and puts the loader's message in sErro.
  static std::unique_ptr<BibliotecaDinamica> Carregar(std::string_view sNome, std::string& sErro);

  // Unloads the library (the system keeps it while other handles to it remain).
  ~BibliotecaDinamica();
  BibliotecaDinamica(const BibliotecaDinamica&) = delete;
  BibliotecaDinamica& operator=(const BibliotecaDinamica&) = delete;

  // Address of the exported function with that name, or null.
  void* Funcao(const char* pcNome) const;
  // The same, with the loader's message in sErro when the function is not there.
  void* Funcao(const char* pcNome, std::string& sErro) const;

  // Full path of the file that was loaded.
  std::string Caminho() const;

  // The file name that stands for a library name on this system ("Pinvex.dll" -> "libpinvex.so").
  static std::string NomeArquivo(std::string_view sNome);

 private:
  explicit BibliotecaDinamica(void* pHandle);
  void* m_pHandle;
};

// Full path of the program or shared library that holds the given address (the module of the caller
// when given the address of one of its own functions), or empty when it cannot be told.
std::string CaminhoDoModulo(const void* pEndereco);

}  // namespace plataforma
