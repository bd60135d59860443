// Text in the stores' code page (Windows-1252) and the UTF-8 that the programs hold in memory.
//
// On Windows the conversion is MultiByteToWideChar and WideCharToMultiByte; elsewhere iconv of the C
// library. Neither direction guesses: a character that the other side cannot represent fails the whole
// conversion, so that no caller ever writes or reads a text with a character silently replaced.
#pragma once

#include <string>
#include <string_view>

namespace plataforma {

// False when sUtf8 is not UTF-8 or holds a character that Windows-1252 has no byte for; sErro then says
// at which byte of sUtf8.
bool Utf8ParaWindows1252(std::string_view sUtf8, std::string& s1252, std::string& sErro);

// False when s1252 holds one of the five bytes that Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D
// hexadecimal); sErro then says at which byte.
bool Windows1252ParaUtf8(std::string_view s1252, std::string& sUtf8, std::string& sErro);

}  // namespace plataforma
