// Small checks on the texts of commands and scenarios.
#pragma once

#include <string_view>

namespace pinpadvirtual {

// Only decimal digits, and at least one.
bool SoDigitos(std::string_view sTexto);
// Only hexadecimal digits (an empty text is one).
bool SoHexadecimal(std::string_view sTexto);
// Only characters from 0x20 to 0x7E.
bool Imprimivel(std::string_view sTexto);

}  // namespace pinpadvirtual
