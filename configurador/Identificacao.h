// Checks of the store's identification as the technician or the setup script gives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kTamanhoCnpj = 14;
inline constexpr std::size_t kTamanhoSenha = 16;

// The CNPJ's two check digits by the published rule (weights 2 to 9 repeating from the right, remainder
// of 11: 0 or 1 gives 0, otherwise 11 minus it). The text must hold exactly 14 characters; each counts as
// its character code minus that of "0".
bool ValidaCnpj(std::string_view sCnpj);

// The point-of-sale number in four digits with leading zeros, when the text is a decimal number from 1
// to 9999.
std::optional<std::string> PdvFormatado(std::string_view sPdv);
