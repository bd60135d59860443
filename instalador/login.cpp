#include "instalador/login.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "instalador/InstaladorLoja.h"
#include "instalador/apiclient.h"

namespace instalador {

namespace {

constexpr const char* TIPO_JSON = "application/json";

// Characters that stay harmless if the body is ever placed inside HTML or a script.
struct Substituicao {
  std::string_view sDe;
  std::string_view sPara;
};
constexpr Substituicao ESCAPES_EXTRAS[] = {
    {"<", "\\u003c"}, {">", "\\u003e"}, {"&", "\\u0026"}, {"\xE2\x80\xA8", "\\u2028"}, {"\xE2\x80\xA9", "\\u2029"}};

}  // namespace

std::optional<std::int32_t> lePdv(std::string_view sTexto) {
  if (sTexto.starts_with('+')) {
    sTexto.remove_prefix(1);
    if (sTexto.starts_with('-')) return std::nullopt;
  }
  std::int32_t iPdv = 0;
  const auto [pFim, eErro] = std::from_chars(sTexto.data(), sTexto.data() + sTexto.size(), iPdv);
  if (eErro != std::errc{} || pFim != sTexto.data() + sTexto.size() || sTexto.empty()) return std::nullopt;
  return iPdv;
}

std::string corpoLogin(std::string_view sCnpj, std::int32_t iPdv, std::string_view sSenha) {
  nlohmann::ordered_json jCorpo;
  jCorpo["cnpj"] = sCnpj;
  jCorpo["pdv"] = iPdv;
  jCorpo["senha"] = sSenha;
  // Bytes of the command line that are not UTF-8 travel as U+FFFD. The extra escapes can be applied to
  // the whole text because those characters can only stand inside its strings.
  const std::string sJson = jCorpo.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::string sCorpo;
  sCorpo.reserve(sJson.size() + 16);
  for (std::size_t i = 0; i < sJson.size();) {
    bool bSubstituido = false;
    for (const auto& stEscape : ESCAPES_EXTRAS) {
      if (std::string_view(sJson).substr(i).starts_with(stEscape.sDe)) {
        sCorpo += stEscape.sPara;
        i += stEscape.sDe.size();
        bSubstituido = true;
        break;
      }
    }
    if (!bSubstituido) sCorpo += sJson[i++];
  }
  return sCorpo;
}

Resultado login(Execucao& stExecucao) {
  std::string sUrl;
  if (auto erro = montaUrl(stExecucao, COMANDO_LOGIN, sUrl)) return erro;
  const auto iPdv = lePdv(stExecucao.Argumento(4));
  if (!iPdv) return Erro::Falha("número do PDV inválido");
  const std::string sCorpo = corpoLogin(stExecucao.Argumento(2), *iPdv, stExecucao.Argumento(3));

  ArmazemBiscoitos biscoitos;
  if (auto erro = lerBiscoitos(stExecucao, biscoitos)) return erro;
  biscoitos.Limpa();

  auto pCliente = createApiClient(biscoitos, LIMITE_LOGIN);
  RespostaHttp stResposta;
  if (auto erro = pCliente->Post(sUrl, TIPO_JSON, sCorpo, stResposta)) return erro;
  if (stResposta.iStatus != 200) return Erro::Encerra(1, MENSAGEM_LOGIN_RECUSADO);

  // An accepted login whose cookies cannot be kept leaves the next runs logged out: that is a failure.
  if (auto sErro = biscoitos.Salva(stExecucao.oErros)) return Erro::Falha(*sErro);
  return std::nullopt;
}

}  // namespace instalador
