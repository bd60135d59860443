// Until the trace files are written, every trace stays closed: opening is accepted and ignored, so the
// callers already make every call at the place where it belongs.
#include "DLL/Pinvex/Trace.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pinvex {

void AbrirTraces(const std::string&, const std::string&) {}

void FecharTraces() {}

bool DebugTraceAberto() { return false; }

void DefinirTextoPlano(bool) {}

void print_debug(const char*, ...) {}

void SerialTraceRecebido(std::uint8_t) {}

void SerialTraceEnviado(const std::uint8_t*, std::size_t) {}

void SerialTraceEvento(const char*, ...) {}

std::string HoraTrace() {
  const std::time_t iAgora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Only the port's open and close lines carry the time, and they are written on the caller's thread.
  const std::tm stHora = *std::localtime(&iAgora);
  char acHora[16];
  std::snprintf(acHora, sizeof acHora, "%02d:%02d:%02d", stHora.tm_hour, stHora.tm_min, stHora.tm_sec);
  return acHora;
}

}  // namespace pinvex
