// Shared libraries loaded at run time, named as Windows names them.
//
// On Windows a name with a folder goes to LoadLibrary as it is; a name without one is looked for in the
// system's order (the program's folder, the system folder, the Windows folder, PATH) but never in the
// current directory. Elsewhere a name "Xyz.dll", with or without a folder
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

  // The system's own handle of the library (an HMODULE on Windows, dlopen's handle elsewhere): what a
  // host hands to GetProcAddress or dlsym itself. Valid while the object lives.
  void* Handle() const { return m_pHandle; }

  // The file name that stands for a library name on this system ("Pinvex.dll" -> "libpinvex.so").
  static std::string NomeArquivo(std::string_view sNome);

 private:
  explicit BibliotecaDinamica(void* pHandle);
  void* m_pHandle;
};

// Keeps the library that holds a given address loaded while the object lives. A library that runs a
// thread of its own holds one while the thread runs, so that a host that unloads it without stopping the
// thread first never unmaps the code the thread runs. On Windows an unload runs the library's static
// destructors under the loader's lock, which an ending thread needs too: they cannot wait for the thread,
// so the library stays loaded until the thread has been stopped (or the process ends). Elsewhere the
// unload's destructors can stop and wait for the thread, and nothing is held.
class ModuloRetido {
 public:
  explicit ModuloRetido(const void* pEndereco);
  ~ModuloRetido();
  ModuloRetido(const ModuloRetido&) = delete;
  ModuloRetido& operator=(const ModuloRetido&) = delete;

 private:
  void* m_pHandle = nullptr;
};

// True while a library's static objects are destroyed because the process is ending. On Windows its other
// threads are gone by then, and waiting for one of them, or unloading a library, is not allowed; elsewhere
// always false, as the exit runs the destructors while the threads still run.
bool ProcessoEncerrando();

// Loads sBiblioteca and runs its entry "int pcFuncao(int argc, char** argv)": the part of a program that
// lives in a library of its own. The entry's value; 1, with the reason on the standard error under the
// program's name, when the library or the entry is missing.
int ExecutarEntradaDaBiblioteca(std::string_view sPrograma, std::string_view sBiblioteca, const char* pcFuncao,
                                int argc, char** argv);

// Full path of the program or shared library that holds the given address (the module of the caller
// when given the address of one of its own functions), or empty when it cannot be told.
std::string CaminhoDoModulo(const void* pEndereco);

}  // namespace plataforma
