#include "plataforma/relogio.h"

#include <windows.h>

namespace plataforma {

std::uint32_t TickMs() { return GetTickCount(); }

void Dormir(std::uint32_t iMs) { Sleep(iMs); }

std::uint32_t IdProcesso() { return GetCurrentProcessId(); }

std::uint32_t IdThread() { return GetCurrentThreadId(); }

}  // namespace plataforma
