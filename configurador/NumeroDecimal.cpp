/*
 * Parses signed decimal text strictly, working in 64 bits so that the 32-bit limits can be tested
 * without overflow.
 */
#include "configurador/NumeroDecimal.h"

#include <limits>

std::optional<std::int32_t> InteiroDecimal(std::string_view sTexto) {
  bool bNegativo = false;
  if (!sTexto.empty() && (sTexto.front() == '-' || sTexto.front() == '+')) {
    bNegativo = sTexto.front() == '-';
    sTexto.remove_prefix(1);
  }
  if (sTexto.empty()) return std::nullopt;
  std::int64_t iValor = 0;
  for (const char c : sTexto) {
    if (c < '0' || c > '9') return std::nullopt;
    iValor = iValor * 10 + (c - '0');
    // Allows one more than the largest positive value until the sign is applied: "-2147483648" is
    // accepted, while "2147483648" is refused further down. Stopping here also keeps long digit
    // strings from overflowing iValor.
    if (iValor > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (bNegativo) iValor = -iValor;
  if (iValor > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(iValor);
}
