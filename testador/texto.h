// Small text helpers of the tester.
#pragma once

#include <string>
#include <string_view>

namespace testador {

// The text with its ASCII letters in capitals; other bytes (Windows-1252 accents) stay as they are.
std::string Maiusculas(std::string_view sTexto);

}  // namespace testador
