// The library's two trace files: the debug trace (print_debug) and the serial trace (SerialTrace).
//
// Both are turned on and off only by the extended open request. While a trace is closed its calls write
// nothing; the files themselves (paths, banners, size limit, enciphered form) are filled in by the trace
// module's own implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__GNUC__)
#define PINVEX_FORMATO_PRINTF(iFormato, iArgs) __attribute__((format(printf, iFormato, iArgs)))
#else
#define PINVEX_FORMATO_PRINTF(iFormato, iArgs)
#endif

namespace pinvex {

// Opens both traces: the debug trace at sCaminhoDebug and, when sCaminhoSerial is not empty, the serial
// trace there.
void AbrirTraces(const std::string& sCaminhoDebug, const std::string& sCaminhoSerial);
// Closes both traces.
void FecharTraces();
bool DebugTraceAberto();
// Plain text (true) or enciphered (false), for both files.
void DefinirTextoPlano(bool bTextoPlano);

// A line of the debug trace, printf-style, flushed at once.
void print_debug(const char* pcFormato, ...) PINVEX_FORMATO_PRINTF(1, 2);

// The serial trace: bytes received from the PIN pad, bytes sent to it, and event lines (printf-style).
void SerialTraceRecebido(std::uint8_t cByte);
void SerialTraceEnviado(const std::uint8_t* pcBytes, std::size_t iTamanho);
void SerialTraceEvento(const char* pcFormato, ...) PINVEX_FORMATO_PRINTF(1, 2);

// Local time as the trace lines show it: "hh:mm:ss".
std::string HoraTrace();

}  // namespace pinvex
