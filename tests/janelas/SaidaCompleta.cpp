// SaidaCompleta.exe PROGRAMA [ARGUMENTOS...]: runs the program, waits for it and prints its exit code as
// the signed 32-bit number it is. The wine command cuts an exit code to 8 bits; a test that must see the
// whole code (VerificaPortas' port + 32 x maker, ConfiguraRVEN's negative results) starts the program
// through this one. Its own status: 0, or 1 when the program could not be started.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int iArgc, wchar_t** ppArgv) {
  if (iArgc < 2) {
    std::fputs("uso: SaidaCompleta PROGRAMA [ARGUMENTOS...]\n", stderr);
    return 1;
  }
  // The command line as the program's own: each argument quoted, as none of the tests' holds a quote.
  std::wstring sLinha;
  for (int i = 1; i < iArgc; ++i) {
    if (i > 1) sLinha += L' ';
    sLinha += L'"';
    sLinha += ppArgv[i];
    sLinha += L'"';
  }
  STARTUPINFOW stInicio{};
  stInicio.cb = sizeof stInicio;
  PROCESS_INFORMATION stProcesso{};
  if (!CreateProcessW(ppArgv[1], sLinha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &stInicio, &stProcesso)) {
    std::fprintf(stderr, "SaidaCompleta: %ls não iniciou (erro %lu)\n", ppArgv[1], GetLastError());
    return 1;
  }
  WaitForSingleObject(stProcesso.hProcess, INFINITE);
  DWORD iSaida = 0;
  GetExitCodeProcess(stProcesso.hProcess, &iSaida);
  CloseHandle(stProcesso.hThread);
  CloseHandle(stProcesso.hProcess);
  std::printf("%ld\n", static_cast<long>(static_cast<LONG>(iSaida)));
  return 0;
}
