// Decimal numbers as the configuration texts carry them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole text of one optional sign and decimal digits that fits 32 bits; nothing for anything else
// (empty, blanks, other characters, too large).
std::optional<std::int32_t> InteiroDecimal(std::string_view sTexto);
