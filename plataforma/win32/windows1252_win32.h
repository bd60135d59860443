// The Windows code page of the texts and files of this system, for the conversions of the Windows side.
#pragma once

#include <windows.h>

namespace plataforma {

inline constexpr UINT kWindows1252 = 1252;

}  // namespace plataforma
