/*
 * Reads, locks and replaces whole files through the Win32 calls, with narrow paths turned into
 * wide ones by CaminhoDoSistema before they reach the system. Reading and replacing hold their
 * handle in Arquivo, so an early return still closes it, while the lock keeps its handle as an
 * integer in the object between Tentar and Liberar. A replacement is written to a temporary file,
 * flushed, closed and only then renamed over the target, so a failed write leaves the old content
 * in place.
 */
#include "plataforma/arquivo.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

#include "plataforma/erro_sistema.h"
#include "plataforma/win32/windows1252_win32.h"

namespace plataforma {

namespace {

// Closes the handle when it goes out of scope.
struct Arquivo {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Arquivo() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // Forgets the handle even when closing fails, so the destructor cannot close it a second time.
  bool Fechar() {
    const bool bOk = CloseHandle(h) != 0;
    h = INVALID_HANDLE_VALUE;
    return bOk;
  }
};

// Writes in blocks of at most 1 MiB and advances by what the system took: 2,500,000 bytes go as
// 1,048,576, 1,048,576 and 402,848. Empty text succeeds without a write.
bool GravarTudo(HANDLE h, std::string_view sTexto) {
  while (!sTexto.empty()) {
    DWORD iGravados = 0;
    const DWORD iBloco = static_cast<DWORD>(std::min<std::size_t>(sTexto.size(), 1u << 20));
    if (!WriteFile(h, sTexto.data(), iBloco, &iGravados, nullptr)) return false;
    sTexto.remove_prefix(iGravados);
  }
  return true;
}

}  // namespace

std::filesystem::path CaminhoDoSistema(std::string_view sCaminho) { return std::filesystem::path(Largo(sCaminho)); }

std::string TextoDoCaminho(const std::filesystem::path& caminho) { return Estreito(caminho.native()); }

std::FILE* AbrirArquivo(const std::string& sCaminho, const char* pcModo) {
  return _wfopen(CaminhoDoSistema(sCaminho).c_str(), Largo(pcModo).c_str());
}

// A lock this object already holds is given up first, so after Ocupada or Erro it holds none.
TravaDeArquivo::Tentativa TravaDeArquivo::Tentar(const std::string& sCaminho, int& iErro) {
  Liberar();
  // The system deletes the file when the last handle closes, the holder's included when it is killed.
  // While it is being deleted it cannot be opened: that is another holder's lock too.
  const HANDLE h = CreateFileW(CaminhoDoSistema(sCaminho).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    iErro = static_cast<int>(GetLastError());
    return iErro == ERROR_ACCESS_DENIED || iErro == ERROR_SHARING_VIOLATION ? Tentativa::Ocupada : Tentativa::Erro;
  }
  // The zeroed structure puts the lock at offset 0, one byte long; the byte need not exist, so an
  // empty file will do.
  OVERLAPPED stInicio{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &stInicio)) {
    // The code is saved before CloseHandle, which may change it.
    iErro = static_cast<int>(GetLastError());
    CloseHandle(h);
    return iErro == ERROR_LOCK_VIOLATION || iErro == ERROR_IO_PENDING ? Tentativa::Ocupada : Tentativa::Erro;
  }
  m_iAlca = reinterpret_cast<std::intptr_t>(h);
  m_sCaminho = sCaminho;
  return Tentativa::Tomada;
}

void TravaDeArquivo::Liberar() {
  // -1 is INVALID_HANDLE_VALUE as an integer and means no lock is held, so a repeated call does
  // nothing.
  if (m_iAlca == -1) return;
  const HANDLE h = reinterpret_cast<HANDLE>(m_iAlca);
  OVERLAPPED stInicio{};
  UnlockFileEx(h, 0, 1, 0, &stInicio);
  CloseHandle(h);
  m_iAlca = -1;
  m_sCaminho.clear();
}

// On Erro, sTexto may hold the part read before the failure; NaoExiste leaves sErro untouched.
LeituraArquivo LerArquivo(const std::string& sCaminho, std::string& sTexto, std::string& sErro) {
  sTexto.clear();
  Arquivo arquivo;
  arquivo.h = CreateFileW(CaminhoDoSistema(sCaminho).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (arquivo.h == INVALID_HANDLE_VALUE) {
    const DWORD iErro = GetLastError();
    if (iErro == ERROR_FILE_NOT_FOUND || iErro == ERROR_PATH_NOT_FOUND) return LeituraArquivo::NaoExiste;
    sErro = TextoErroSistema(static_cast<int>(iErro));
    return LeituraArquivo::Erro;
  }
  char acBloco[65536];
  for (;;) {
    DWORD iLidos = 0;
    if (!ReadFile(arquivo.h, acBloco, sizeof acBloco, &iLidos, nullptr)) {
      sErro = TextoErroSistema(static_cast<int>(GetLastError()));
      return LeituraArquivo::Erro;
    }
    if (iLidos == 0) return LeituraArquivo::Lido;
    sTexto.append(acBloco, iLidos);
  }
}

FalhaSubstituicao SubstituirArquivo(const std::string& sCaminho, std::string_view sTexto, std::string& sErro) {
  // Shared by all threads, so two replacements at once in one process get different temporary
  // names.
  static std::atomic<unsigned> iSequencia{0};
  std::filesystem::path caminho = CaminhoDoSistema(sCaminho);
  if (caminho.parent_path().empty()) caminho = std::filesystem::path(L".") / caminho;
  // The new file is made beside the old one, so that the rename stays on one volume and is one step.
  std::filesystem::path temporario;
  Arquivo arquivo;
  // For "dados.ini" in process 1234 the first name is ".dados.ini.1234.0"; CREATE_NEW refuses a
  // name already there, and the next turn tries the following number.
  for (int iTentativa = 0; iTentativa < 100 && arquivo.h == INVALID_HANDLE_VALUE; ++iTentativa) {
    temporario = caminho.parent_path() / (L"." + caminho.filename().wstring() + L"." +
                                          std::to_wstring(GetCurrentProcessId()) + L"." +
                                          std::to_wstring(iSequencia.fetch_add(1)));
    arquivo.h = CreateFileW(temporario.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo.h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (arquivo.h == INVALID_HANDLE_VALUE) {
    sErro = TextoErroSistema(static_cast<int>(GetLastError()));
    return FalhaSubstituicao::Criacao;
  }
  DWORD iErro = 0;
  if (!GravarTudo(arquivo.h, sTexto) || !FlushFileBuffers(arquivo.h)) iErro = GetLastError();
  // Closing comes before the rename because the handle shares nothing, and the first error is the
  // one kept.
  if (!arquivo.Fechar() && iErro == 0) iErro = GetLastError();
  if (iErro == 0 &&
      !MoveFileExW(temporario.c_str(), caminho.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    iErro = GetLastError();
  if (iErro != 0) {
    DeleteFileW(temporario.c_str());
    sErro = TextoErroSistema(static_cast<int>(iErro));
    return FalhaSubstituicao::Gravacao;
  }
  return FalhaSubstituicao::Nenhuma;
}

}  // namespace plataforma
