// Text of a printf-style format into a std::string, as the trace writers build their lines.
#pragma once

#include <cstdarg>
#include <string>

namespace comum {

// Appends the text of pcFormato with args to sDestino, whatever its length; nothing for a null format or
// one the C library refuses. Uses the string's spare room first, so a reused line costs no allocation.
void AcrescentaFormatado(std::string& sDestino, const char* pcFormato, va_list args);

// The text of pcFormato with args.
std::string Formata(const char* pcFormato, va_list args);

}  // namespace comum
