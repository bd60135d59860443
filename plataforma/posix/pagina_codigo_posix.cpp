/*
 * Converts text between UTF-8 and Windows-1252 with iconv. Both public functions call Converte,
 * which copies pure ASCII straight through and otherwise converts the input in a single iconv
 * call, into a buffer sized for the worst case.
 */
#include "plataforma/pagina_codigo.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace plataforma {

namespace {

constexpr const char* kWindows1252 = "WINDOWS-1252";
constexpr const char* kUtf8 = "UTF-8";

bool SoAscii(std::string_view sTexto) {
  return std::all_of(sTexto.begin(), sTexto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The whole of sEntrada converted; iFator bounds the output's size against the input's.
bool Converte(const char* pcPara, const char* pcDe, std::string_view sEntrada, std::size_t iFator,
              std::string& sSaida, std::string& sErro) {
  // ASCII is the same in both code pages, and it is nearly all that an ini file holds.
  if (SoAscii(sEntrada)) {
    sSaida.assign(sEntrada);
    return true;
  }
  const iconv_t conversor = iconv_open(pcPara, pcDe);
  if (conversor == reinterpret_cast<iconv_t>(-1)) {
    sErro = std::string("conversão de ") + pcDe + " para " + pcPara + " indisponível";
    return false;
  }
  sSaida.assign(sEntrada.size() * iFator, '\0');
  char* pcEntrada = const_cast<char*>(sEntrada.data());
  std::size_t iRestaEntrada = sEntrada.size();
  char* pcSaida = sSaida.data();
  std::size_t iRestaSaida = sSaida.size();
  const std::size_t iResultado = iconv(conversor, &pcEntrada, &iRestaEntrada, &pcSaida, &iRestaSaida);
  // Saved before iconv_close, which may change errno.
  const int iErro = errno;
  iconv_close(conversor);
  if (iResultado == static_cast<std::size_t>(-1) || iRestaEntrada != 0) {
    // iconv leaves pcEntrada at the first byte it could not convert, so the position counts from
    // 0.
    const auto iPosicao = static_cast<std::size_t>(pcEntrada - sEntrada.data());
    sErro = (iErro == EINVAL ? "texto incompleto no byte " : "caractere sem equivalente no byte ") +
            std::to_string(iPosicao) + " (" + pcDe + " para " + pcPara + ")";
    sSaida.clear();
    return false;
  }
  // Cuts the unused room: "a€" is 2 bytes in Windows-1252, gets 6, uses 1 + 3, and ends with size
  // 4.
  sSaida.resize(sSaida.size() - iRestaSaida);
  return true;
}

}  // namespace

bool Utf8ParaWindows1252(std::string_view sUtf8, std::string& s1252, std::string& sErro) {
  // Factor 1 is enough, as each character takes at least one byte in UTF-8 and exactly one in
  // Windows-1252.
  return Converte(kWindows1252, kUtf8, sUtf8, 1, s1252, sErro);
}

bool Windows1252ParaUtf8(std::string_view s1252, std::string& sUtf8, std::string& sErro) {
  // Factor 3 because one byte can become three, as 0x80 (€) becomes E2 82 AC.
  return Converte(kUtf8, kWindows1252, s1252, 3, sUtf8, sErro);
}

}  // namespace plataforma
