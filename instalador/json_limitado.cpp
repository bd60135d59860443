#include "instalador/json_limitado.h"

namespace instalador {

template <class Json>
bool leJsonLimitado(std::string_view sTexto, Json& jValor, std::string& sErro) {
  if (sTexto.size() > TAMANHO_MAXIMO_JSON) {
    sErro = "texto JSON de " + std::to_string(sTexto.size()) + " bytes, mais que " +
            std::to_string(TAMANHO_MAXIMO_JSON);
    return false;
  }
  // The parser keeps its own stack; a container past the bound is discarded as it opens, so nothing
  // deep is ever built, and the whole text is refused afterwards.
  bool bFundoDemais = false;
  const typename Json::parser_callback_t fLimite = [&](int iProfundidade, typename Json::parse_event_t eEvento,
                                                       Json&) {
    if (iProfundidade < PROFUNDIDADE_MAXIMA_JSON) return true;
    if (eEvento == Json::parse_event_t::object_start || eEvento == Json::parse_event_t::array_start) {
      bFundoDemais = true;
      return false;
    }
    return true;
  };
  try {
    Json jLido = Json::parse(sTexto, fLimite);
    if (bFundoDemais) {
      sErro = "texto JSON aninhado em mais de " + std::to_string(PROFUNDIDADE_MAXIMA_JSON) + " níveis";
      return false;
    }
    jValor = std::move(jLido);
  } catch (const nlohmann::json::exception& erro) {
    sErro = erro.what();
    return false;
  }
  return true;
}

template bool leJsonLimitado(std::string_view, nlohmann::json&, std::string&);
template bool leJsonLimitado(std::string_view, nlohmann::ordered_json&, std::string&);

}  // namespace instalador
