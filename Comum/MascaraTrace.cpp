/*
 * Exclusive-ors trace bytes in place with a mask compiled in from TEF_MASCARA_TRACE.
 */
#include "Comum/MascaraTrace.h"

#ifndef TEF_MASCARA_TRACE
#error "TEF_MASCARA_TRACE must be set by the build (CMake cache variable of the same name)"
#endif

namespace {
constexpr std::uint8_t kMascara = TEF_MASCARA_TRACE;
// Checks the macro, not kMascara, where 0x141 would already be cut to 0x41; zero would change
// nothing.
static_assert(TEF_MASCARA_TRACE > 0 && TEF_MASCARA_TRACE <= 0xFF, "the trace mask is one non-zero byte");
}  // namespace

void AplicaMascaraTrace(char* pcDados, std::size_t iTam) {
  for (std::size_t i = 0; i < iTam; ++i) pcDados[i] = static_cast<char>(pcDados[i] ^ kMascara);
}

std::uint8_t MascaraTrace() { return kMascara; }
