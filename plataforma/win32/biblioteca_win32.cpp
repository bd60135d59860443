#include "plataforma/biblioteca.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "plataforma/arquivo.h"
#include "plataforma/erro_sistema.h"

namespace plataforma {

namespace {

// Set by the entry point below when the library is detached because the process ends.
std::atomic<bool> g_bProcessoEncerrando{false};

// LoadLibrary takes backslashes only.
std::filesystem::path CaminhoParaCarregador(std::string_view sNome) {
  std::string sCaminho(sNome);
  std::replace(sCaminho.begin(), sCaminho.end(), '/', '\\');
  return CaminhoDoSistema(sCaminho);
}

std::string ArquivoDoModulo(HMODULE hModulo) {
  std::wstring sCaminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD iTamanho = GetModuleFileNameW(hModulo, sCaminho.data(), static_cast<DWORD>(sCaminho.size()));
    if (iTamanho == 0) return {};
    if (iTamanho < sCaminho.size()) {
      sCaminho.resize(iTamanho);
      return TextoDoCaminho(std::filesystem::path(sCaminho));
    }
    sCaminho.resize(sCaminho.size() * 2);
  }
}

HMODULE ModuloDoEndereco(const void* pEndereco, DWORD iOpcoes) {
  HMODULE hModulo = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | iOpcoes, static_cast<LPCWSTR>(pEndereco), &hModulo))
    return nullptr;
  return hModulo;
}

}  // namespace

std::string BibliotecaDinamica::NomeArquivo(std::string_view sNome) { return std::string(sNome); }

std::unique_ptr<BibliotecaDinamica> BibliotecaDinamica::Carregar(std::string_view sNome, std::string& sErro) {
  const std::filesystem::path caminho = CaminhoParaCarregador(sNome);
  // A name without a folder is looked for beside the program and in the system's folders, never in the
  // current directory, where anyone who can write a file could plant a library of that name. A Windows
  // without the safe search order (ERROR_INVALID_PARAMETER) gets the classic one.
  HMODULE hModulo = nullptr;
  if (!caminho.has_parent_path()) {
    hModulo = LoadLibraryExW(caminho.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (hModulo == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) hModulo = LoadLibraryW(caminho.c_str());
  } else {
    hModulo = LoadLibraryW(caminho.c_str());
  }
  if (hModulo == nullptr) {
    sErro = std::string(sNome) + ": " + TextoErroSistema(static_cast<int>(GetLastError()));
    return nullptr;
  }
  return std::unique_ptr<BibliotecaDinamica>(new BibliotecaDinamica(hModulo));
}

BibliotecaDinamica::BibliotecaDinamica(void* pHandle) : m_pHandle(pHandle) {}

BibliotecaDinamica::~BibliotecaDinamica() { FreeLibrary(static_cast<HMODULE>(m_pHandle)); }

void* BibliotecaDinamica::Funcao(const char* pcNome) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_pHandle), pcNome));
}

void* BibliotecaDinamica::Funcao(const char* pcNome, std::string& sErro) const {
  void* pFuncao = Funcao(pcNome);
  if (pFuncao == nullptr) sErro = std::string(pcNome) + ": " + TextoErroSistema(static_cast<int>(GetLastError()));
  return pFuncao;
}

std::string BibliotecaDinamica::Caminho() const { return ArquivoDoModulo(static_cast<HMODULE>(m_pHandle)); }

std::string CaminhoDoModulo(const void* pEndereco) {
  HMODULE hModulo = ModuloDoEndereco(pEndereco, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
  return hModulo == nullptr ? std::string() : ArquivoDoModulo(hModulo);
}

ModuloRetido::ModuloRetido(const void* pEndereco) : m_pHandle(ModuloDoEndereco(pEndereco, 0)) {}

ModuloRetido::~ModuloRetido() {
  // Inside the detach at the process's end no library may be unloaded; the process is going anyway.
  if (m_pHandle != nullptr && !ProcessoEncerrando()) FreeLibrary(static_cast<HMODULE>(m_pHandle));
}

bool ProcessoEncerrando() { return g_bProcessoEncerrando.load(std::memory_order_acquire); }

}  // namespace plataforma

// The entry point of every library of this system that uses this service. The C runtime calls it on a
// detach before it runs the library's static destructors, which then know whether the process is ending
// (lpReservado not null) or the library alone is unloaded.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD iMotivo, LPVOID lpReservado) {
  if (iMotivo == DLL_PROCESS_DETACH && lpReservado != nullptr)
    plataforma::g_bProcessoEncerrando.store(true, std::memory_order_release);
  return TRUE;
}
