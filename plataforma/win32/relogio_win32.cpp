#include "plataforma/relogio.h"

#include <windows.h>

namespace plataforma {

// Wraps to zero after about 49.7 days, so take differences in unsigned arithmetic.
std::uint32_t TickMs() { return GetTickCount(); }

void Dormir(std::uint32_t iMs) { Sleep(iMs); }

std::uint64_t TempoDeProcessadorUs() {
  FILETIME stCriacao{}, stFim{}, stNucleo{}, stUsuario{};
  if (!GetProcessTimes(GetCurrentProcess(), &stCriacao, &stFim, &stNucleo, &stUsuario)) return 0;
  // Both in units of 100 ns.
  const auto Unir = [](const FILETIME& st) {
    return (static_cast<std::uint64_t>(st.dwHighDateTime) << 32) | st.dwLowDateTime;
  };
  // Ten units of 100 ns make a microsecond: 25 + 15 gives 4.
  return (Unir(stNucleo) + Unir(stUsuario)) / 10u;
}

std::uint32_t IdProcesso() { return GetCurrentProcessId(); }

bool ProcessoExiste(std::uint32_t iId) {
  const HANDLE hProcesso = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, iId);
  if (!hProcesso) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD iSaida = 0;
  const bool bRodando = GetExitCodeProcess(hProcesso, &iSaida) && iSaida == STILL_ACTIVE;
  CloseHandle(hProcesso);
  return bRodando;
}

std::uint32_t IdThread() { return GetCurrentThreadId(); }

}  // namespace plataforma
