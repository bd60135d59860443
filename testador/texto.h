// Small text helpers of the tester.
#pragma once

#include <string>
#include <string_view>

namespace testador {

// The tester's texts and files break lines the Windows way.
inline constexpr char kFimLinha[] = "\r\n";

// The text with its ASCII letters in capitals; other bytes (Windows-1252 accents) stay as they are.
std::string Maiusculas(std::string_view sTexto);

}  // namespace testador
