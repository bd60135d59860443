// The Windows code page of the texts and files of this system, and its conversions to and from the
// UTF-16 of the system's wide calls, for the Windows side (the platform layer and the window layer).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace plataforma {

inline constexpr UINT kWindows1252 = 1252;

// A Windows-1252 text in UTF-16.
inline std::wstring Largo(std::string_view sTexto) {
  if (sTexto.empty()) return {};
  const int iTamanho = MultiByteToWideChar(kWindows1252, 0, sTexto.data(), static_cast<int>(sTexto.size()), nullptr, 0);
  std::wstring sLargo(static_cast<std::size_t>(iTamanho), L'\0');
  MultiByteToWideChar(kWindows1252, 0, sTexto.data(), static_cast<int>(sTexto.size()), sLargo.data(), iTamanho);
  return sLargo;
}

// A UTF-16 text in Windows-1252 (a character the code page lacks becomes the system's default one).
inline std::string Estreito(std::wstring_view sLargo) {
  if (sLargo.empty()) return {};
  const int iTamanho =
      WideCharToMultiByte(kWindows1252, 0, sLargo.data(), static_cast<int>(sLargo.size()), nullptr, 0, nullptr, nullptr);
  std::string sTexto(static_cast<std::size_t>(iTamanho), '\0');
  WideCharToMultiByte(kWindows1252, 0, sLargo.data(), static_cast<int>(sLargo.size()), sTexto.data(), iTamanho, nullptr,
                      nullptr);
  return sTexto;
}

}  // namespace plataforma
