/*
 * Loads shared libraries by their Windows names and looks up functions in them, on top of the dl*
 * calls. Carregar turns the name into a file name with NomeArquivo, opens it and hands the handle
 * to an object whose destructor closes it, so addresses obtained from Funcao must not be used
 * after that object is gone. The last part answers module questions for which this system needs no
 * work.
 */
#include "plataforma/biblioteca.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "plataforma/caminhos.h"

namespace plataforma {

namespace {

bool TerminaComDll(std::string_view sNome) {
  if (sNome.size() < 4) return false;
  std::string sFim(sNome.substr(sNome.size() - 4));
  std::transform(sFim.begin(), sFim.end(), sFim.begin(), [](unsigned char c) { return std::tolower(c); });
  return sFim == ".dll";
}

// dlerror clears its message as it returns it, so this gives the text once, right after the failed
// call.
std::string MensagemDoCarregador() {
  const char* pcErro = dlerror();
  return pcErro ? pcErro : "erro desconhecido ao carregar a biblioteca";
}

}  // namespace

// A name ending in .dll, in any case, gets the local form: "pasta\Leitor.DLL" becomes
// "pasta/libleitor.so". The folder keeps its case, and other names change only in their slashes.
std::string BibliotecaDinamica::NomeArquivo(std::string_view sNome) {
  const std::string sCaminho = CaminhoNativo(sNome);
  if (!TerminaComDll(sCaminho)) return sCaminho;
  const auto iBarra = sCaminho.rfind('/');
  const std::string sPasta = iBarra == std::string::npos ? "" : sCaminho.substr(0, iBarra + 1);
  std::string sRadical = sCaminho.substr(sPasta.size(), sCaminho.size() - sPasta.size() - 4);
  std::transform(sRadical.begin(), sRadical.end(), sRadical.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return sPasta + "lib" + sRadical + ".so";
}

std::unique_ptr<BibliotecaDinamica> BibliotecaDinamica::Carregar(std::string_view sNome, std::string& sErro) {
  const std::string sArquivo = NomeArquivo(sNome);
  void* pHandle = nullptr;
  if (TerminaComDll(sNome) && sArquivo.find('/') == std::string::npos) {
    // A bare name is looked for beside the program first, as Windows does.
    const std::string sAoLado = PastaDoPrograma() + "/" + sArquivo;
    if (std::filesystem::exists(sAoLado)) pHandle = dlopen(sAoLado.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  // Reached also when the copy beside the program exists but does not load; a name without "/" is
  // then searched for in the loader's own paths. RTLD_NOW makes unresolved symbols fail here
  // instead of at a later call.
  if (pHandle == nullptr) pHandle = dlopen(sArquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (pHandle == nullptr) {
    sErro = MensagemDoCarregador();
    return nullptr;
  }
  return std::unique_ptr<BibliotecaDinamica>(new BibliotecaDinamica(pHandle));
}

BibliotecaDinamica::BibliotecaDinamica(void* pHandle) : m_pHandle(pHandle) {}

BibliotecaDinamica::~BibliotecaDinamica() { dlclose(m_pHandle); }

void* BibliotecaDinamica::Funcao(const char* pcNome) const { return dlsym(m_pHandle, pcNome); }

void* BibliotecaDinamica::Funcao(const char* pcNome, std::string& sErro) const {
  dlerror();  // a null address is an error only when the loader says so
  void* pFuncao = dlsym(m_pHandle, pcNome);
  if (pFuncao == nullptr) sErro = MensagemDoCarregador();
  return pFuncao;
}

// Empty when the loader has no entry for the handle; the loader's own spelling when realpath
// cannot resolve it.
std::string BibliotecaDinamica::Caminho() const {
  link_map* pMapa = nullptr;
  if (dlinfo(m_pHandle, RTLD_DI_LINKMAP, &pMapa) != 0 || pMapa == nullptr || pMapa->l_name == nullptr) return {};
  char acReal[PATH_MAX];
  if (realpath(pMapa->l_name, acReal) == nullptr) return pMapa->l_name;
  return acReal;
}

// Finds the file whose loaded image contains the address, so a library can learn its own path by
// passing one of its functions.
std::string CaminhoDoModulo(const void* pEndereco) {
  Dl_info stInfo{};
  if (dladdr(pEndereco, &stInfo) == 0 || stInfo.dli_fname == nullptr) return {};
  char acReal[PATH_MAX];
  if (realpath(stInfo.dli_fname, acReal) == nullptr) return stInfo.dli_fname;
  return acReal;
}

}  // namespace plataforma

namespace plataforma {

// Holds nothing here: the address is ignored and the destructor releases nothing.
ModuloRetido::ModuloRetido(const void*) {}

ModuloRetido::~ModuloRetido() = default;

bool ProcessoEncerrando() { return false; }

}  // namespace plataforma
