// JSON text from outside (the backend's replies, the cookie file, the settings) read within bounds: a
// text too large or nested too deeply is refused before any value is built from it, since copying or
// printing a value recurses once per level.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace instalador {

// Far above what any of the installer's records holds (the largest is a cookie file of a few hundred
// bytes a cookie), far below what would exhaust memory or the stack.
inline constexpr std::size_t TAMANHO_MAXIMO_JSON = 1024 * 1024;
inline constexpr int PROFUNDIDADE_MAXIMA_JSON = 32;

// Parses sTexto into jValor. False, with the reason in sErro, for a text over TAMANHO_MAXIMO_JSON bytes,
// one with arrays or objects nested more than PROFUNDIDADE_MAXIMA_JSON deep, or one that is not JSON.
template <class Json>
bool leJsonLimitado(std::string_view sTexto, Json& jValor, std::string& sErro);

extern template bool leJsonLimitado(std::string_view, nlohmann::json&, std::string&);
extern template bool leJsonLimitado(std::string_view, nlohmann::ordered_json&, std::string&);

}  // namespace instalador
