#include "plataforma/biblioteca.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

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

// The file of a loaded module (null: the program), empty when the system cannot tell.
std::filesystem::path ArquivoLargoDoModulo(HMODULE hModulo) {
  std::wstring sCaminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD iTamanho = GetModuleFileNameW(hModulo, sCaminho.data(), static_cast<DWORD>(sCaminho.size()));
    if (iTamanho == 0) return {};
    if (iTamanho < sCaminho.size()) {
      sCaminho.resize(iTamanho);
      return sCaminho;
    }
    sCaminho.resize(sCaminho.size() * 2);
  }
}

std::string ArquivoDoModulo(HMODULE hModulo) {
  const std::filesystem::path caminho = ArquivoLargoDoModulo(hModulo);
  return caminho.empty() ? std::string() : TextoDoCaminho(caminho);
}

// A folder the system names through a function that fills a buffer (GetSystemDirectoryW, ...).
template <class Funcao>
std::filesystem::path PastaDoSistema(Funcao fObter) {
  std::wstring sPasta(MAX_PATH, L'\0');
  const UINT iTamanho = fObter(sPasta.data(), static_cast<UINT>(sPasta.size()));
  if (iTamanho == 0 || iTamanho >= sPasta.size()) return {};
  sPasta.resize(iTamanho);
  return sPasta;
}

// The folders of PATH, in order.
std::vector<std::filesystem::path> PastasDoPath() {
  std::vector<std::filesystem::path> vPastas;
  const DWORD iTamanho = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (iTamanho == 0) return vPastas;
  std::wstring sPath(iTamanho, L'\0');
  sPath.resize(GetEnvironmentVariableW(L"PATH", sPath.data(), iTamanho));
  std::size_t iInicio = 0;
  while (iInicio <= sPath.size()) {
    const std::size_t iFim = std::min(sPath.find(L';', iInicio), sPath.size());
    if (iFim > iInicio) vPastas.emplace_back(sPath.substr(iInicio, iFim - iInicio));
    iInicio = iFim + 1;
  }
  return vPastas;
}

bool ArquivoExiste(const std::filesystem::path& caminho) {
  const DWORD iAtributos = GetFileAttributesW(caminho.c_str());
  return iAtributos != INVALID_FILE_ATTRIBUTES && (iAtributos & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A library named without a folder, looked for in the system's own order (the program's folder, the
// system folder, the Windows folder, the folders of PATH) but never in the current directory, where
// anyone who can write a file could plant a library of that name. A library already loaded under the
// name is the one the system would give.
HMODULE CarregarPeloNome(std::filesystem::path nome) {
  if (!nome.has_extension()) nome += L".dll";
  if (HMODULE hCarregado = GetModuleHandleW(nome.c_str())) {
    const std::filesystem::path carregado = ArquivoLargoDoModulo(hCarregado);
    if (!carregado.empty()) return LoadLibraryW(carregado.c_str());
  }
  std::vector<std::filesystem::path> vPastas;
  vPastas.push_back(ArquivoLargoDoModulo(nullptr).parent_path());
  vPastas.push_back(PastaDoSistema(GetSystemDirectoryW));
  vPastas.push_back(PastaDoSistema(GetWindowsDirectoryW));
  for (auto& pasta : PastasDoPath()) vPastas.push_back(std::move(pasta));
  for (const auto& pasta : vPastas) {
    if (pasta.empty() || pasta.is_relative()) continue;  // a relative folder of PATH is the current one's
    const std::filesystem::path candidato = pasta / nome;
    // Its own dependencies are looked for beside it first, as the system does for a library it found.
    if (ArquivoExiste(candidato)) return LoadLibraryExW(candidato.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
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
  const HMODULE hModulo = caminho.has_parent_path() ? LoadLibraryW(caminho.c_str()) : CarregarPeloNome(caminho);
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
