// The library's two trace files: the debug trace (print_debug) and the serial trace (SerialTrace).
//
// Both are turned on and off only by the extended open request, and closed when the library is unloaded.
// While a trace is closed its calls write nothing. Failures are silent: a file that cannot be opened
// leaves its trace off, and a failed write is not reported. Each file is plain text or enciphered block by
// block (BlocoTrace.h), grows to LIMITE_TAMANHO_TRACE and is then moved to its backup name and started
// afresh.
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

// Makes every missing folder of sCaminho (a folder, with or without a separator at its end). Fails when
// the path is empty, when a folder cannot be made, or when a file that is not a folder is in the way.
bool CriarDiretorio(const std::string& sCaminho);

// Where a trace file is moved when it reaches the size limit: "Ant" inserted before the extension of the
// file name ("pinpad.log" -> "pinpadAnt.log"), or added at its end when it has none.
std::string NomeBackupTrace(const std::string& sCaminho);

// Size at which a trace file is moved to its backup name: 5 MB. Only tests change it.
constexpr std::uintmax_t LIMITE_TAMANHO_TRACE = 5242880;
void DefinirLimiteTamanhoTrace(std::uintmax_t iBytes);

}  // namespace pinvex
