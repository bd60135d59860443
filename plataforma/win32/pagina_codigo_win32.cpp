#include "plataforma/pagina_codigo.h"
#include "plataforma/win32/windows1252_win32.h"

#include <windows.h>

#include <algorithm>

namespace plataforma {

namespace {


bool SoAscii(std::string_view sTexto) {
  return std::all_of(sTexto.begin(), sTexto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The five bytes that Windows-1252 leaves undefined; Windows passes them through as the C1 controls of the
// same number, which no text of the stores holds, so both directions refuse them as iconv does.
bool IndefinidoEm1252(unsigned iCodigo) {
  return iCodigo == 0x81 || iCodigo == 0x8D || iCodigo == 0x8F || iCodigo == 0x90 || iCodigo == 0x9D;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a byte that starts none).
std::size_t TamanhoSequencia(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool Utf8ParaWindows1252(std::string_view sUtf8, std::string& s1252, std::string& sErro) {
  if (SoAscii(sUtf8)) {
    s1252.assign(sUtf8);
    return true;
  }
  std::string sSaida;
  // One character at a time, so that a failure names the byte where it starts.
  for (std::size_t i = 0; i < sUtf8.size();) {
    const std::size_t iTam = std::min(TamanhoSequencia(static_cast<unsigned char>(sUtf8[i])), sUtf8.size() - i);
    wchar_t acLargo[2];
    const int iLargos = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, sUtf8.data() + i, static_cast<int>(iTam),
                                            acLargo, 2);
    char cByte = 0;
    BOOL bSubstituiu = FALSE;
    const bool bOk = iLargos == 1 && !IndefinidoEm1252(acLargo[0]) &&
                     WideCharToMultiByte(kWindows1252, WC_NO_BEST_FIT_CHARS, acLargo, 1, &cByte, 1, nullptr,
                                         &bSubstituiu) == 1 &&
                     !bSubstituiu;
    if (!bOk) {
      sErro = (iLargos == 0 ? "texto incompleto no byte " : "caractere sem equivalente no byte ") + std::to_string(i) +
              " (UTF-8 para WINDOWS-1252)";
      return false;
    }
    sSaida.push_back(cByte);
    i += iTam;
  }
  s1252 = std::move(sSaida);
  return true;
}

bool Windows1252ParaUtf8(std::string_view s1252, std::string& sUtf8, std::string& sErro) {
  if (SoAscii(s1252)) {
    sUtf8.assign(s1252);
    return true;
  }
  for (std::size_t i = 0; i < s1252.size(); ++i)
    if (IndefinidoEm1252(static_cast<unsigned char>(s1252[i]))) {
      sErro = "caractere sem equivalente no byte " + std::to_string(i) + " (WINDOWS-1252 para UTF-8)";
      return false;
    }
  const int iLargos = MultiByteToWideChar(kWindows1252, 0, s1252.data(), static_cast<int>(s1252.size()), nullptr, 0);
  std::wstring sLargo(static_cast<std::size_t>(iLargos), L'\0');
  MultiByteToWideChar(kWindows1252, 0, s1252.data(), static_cast<int>(s1252.size()), sLargo.data(), iLargos);
  const int iBytes = WideCharToMultiByte(CP_UTF8, 0, sLargo.data(), iLargos, nullptr, 0, nullptr, nullptr);
  sUtf8.assign(static_cast<std::size_t>(iBytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, sLargo.data(), iLargos, sUtf8.data(), iBytes, nullptr, nullptr);
  return true;
}

}  // namespace plataforma
