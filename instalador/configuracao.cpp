#include "instalador/configuracao.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "instalador/InstaladorLoja.h"
#include "instalador/apiclient.h"
#include "instalador/json_limitado.h"

namespace instalador {

namespace {

using CampoInteiro = std::int32_t respostaAPIConfiguracao::*;
using CampoTexto = std::string respostaAPIConfiguracao::*;

struct Campo {
  std::string_view sNome;
  std::variant<CampoInteiro, CampoTexto> pCampo;
};

using R = respostaAPIConfiguracao;
// A record field without an entry here keeps its zero value whatever the reply holds. The size
// must match the list: a larger one would add entries with an empty name and a null member
// pointer.
const std::array<Campo, 14> CAMPOS{{
    {"CodigoEmpresa", &R::CodigoEmpresa},
    {"CodigoLoja", &R::CodigoLoja},
    {"EnderecoKpag8Ssl", &R::EnderecoKpag8Ssl},
    {"PortaKpag8Ssl", &R::PortaKpag8Ssl},
    {"EnderecoKpag8Ssl2", &R::EnderecoKpag8Ssl2},
    {"PortaKpag8Ssl2", &R::PortaKpag8Ssl2},
    {"NomeEmpresa", &R::NomeEmpresa},
    {"NomeLoja", &R::NomeLoja},
    {"EnderecoWebservice", &R::EnderecoWebservice},
    {"EnderecoIPKpag", &R::EnderecoIPKpag},
    {"EnderecoAtualizacaoAut", &R::EnderecoAtualizacaoAut},
    {"PortaAtualizacaoAut", &R::PortaAtualizacaoAut},
    {"CodigoVM", &R::CodigoVM},
    {"SiteWeb", &R::SiteWeb},
}};

// The sizes are compared first because std::equal reads as many characters of b as a has. Only A
// to Z are folded, so the bytes of accented letters must match exactly.
bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  auto minuscula = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return minuscula(x) == minuscula(y); });
}

// The member that fills the field: the exact name, else the first that differs only in letter case.
const nlohmann::ordered_json* MembroDoCampo(const nlohmann::ordered_json& jObjeto, std::string_view sNome) {
  if (const auto it = jObjeto.find(std::string(sNome)); it != jObjeto.end()) return &*it;
  for (const auto& [sMembro, jValor] : jObjeto.items()) {
    if (IguaisSemCaixa(sMembro, sNome)) return &jValor;
  }
  return nullptr;
}

bool Preenche(const nlohmann::ordered_json& jValor, CampoInteiro pCampo, R& stRegistro) {
  // The parser stores 5 as unsigned and -5 as signed, and is_number_integer is true for both, so
  // the second test keeps this branch for negatives. 1.0 is a float and is refused at the end.
  if (jValor.is_number_integer() && !jValor.is_number_unsigned()) {
    const auto iValor = jValor.get<std::int64_t>();
    if (iValor < std::numeric_limits<std::int32_t>::min() || iValor > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    stRegistro.*pCampo = static_cast<std::int32_t>(iValor);
    return true;
  }
  if (jValor.is_number_unsigned()) {
    const auto iValor = jValor.get<std::uint64_t>();
    // Compared as 64-bit unsigned, so 2147483648 is refused here and never reaches the narrowing
    // cast.
    if (iValor > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    stRegistro.*pCampo = static_cast<std::int32_t>(iValor);
    return true;
  }
  return false;
}

// A text with a line break is refused: the clients read the ini files with the profile functions, for
// which a carriage return or a line feed ends the key whatever the quotes (a lone CR once made a key).
bool Preenche(const nlohmann::ordered_json& jValor, CampoTexto pCampo, R& stRegistro) {
  if (!jValor.is_string()) return false;
  if (jValor.get_ref<const std::string&>().find_first_of("\r\n") != std::string::npos) return false;
  stRegistro.*pCampo = jValor.get<std::string>();
  return true;
}

}  // namespace

bool decodificaConfiguracao(std::string_view sCorpo, respostaAPIConfiguracao& stRegistro, std::string& sErro) {
  nlohmann::ordered_json jObjeto;
  if (!leJsonLimitado(sCorpo, jObjeto, sErro)) return false;
  if (!jObjeto.is_object()) {
    sErro = "a resposta não é um objeto JSON";
    return false;
  }
  stRegistro = respostaAPIConfiguracao{};
  for (const Campo& stCampo : CAMPOS) {
    const auto* pValor = MembroDoCampo(jObjeto, stCampo.sNome);
    if (!pValor || pValor->is_null()) continue;
    const bool bOk = std::visit([&](auto pCampo) { return Preenche(*pValor, pCampo, stRegistro); }, stCampo.pCampo);
    if (!bOk) {
      sErro = "o membro de " + std::string(stCampo.sNome) + " tem o tipo errado: " + pValor->dump();
      return false;
    }
  }
  return true;
}

Resultado dadosConfiguracao(const Execucao& stExecucao, respostaAPIConfiguracao& stRegistro) {
  std::string sUrl;
  if (auto erro = montaUrl(stExecucao, COMANDO_CONFIG, sUrl)) return erro;
  ArmazemBiscoitos biscoitos;
  if (auto erro = lerBiscoitos(stExecucao, biscoitos)) return erro;
  auto pCliente = createApiClient(biscoitos, LIMITE_CONFIG);

  // A body larger than any record is cut off as it arrives, not gathered for the whole time limit.
  std::string sCorpo;
  bool bGrandeDemais = false;
  RespostaHttp stResposta;
  auto erro = pCliente->Get(sUrl, stResposta, [&](std::string_view sPedaco) {
    if (sPedaco.size() > TAMANHO_MAXIMO_JSON - sCorpo.size()) {
      bGrandeDemais = true;
      return false;
    }
    sCorpo += sPedaco;
    return true;
  });
  if (bGrandeDemais) return Erro::Falha("a resposta passa de " + std::to_string(TAMANHO_MAXIMO_JSON) + " bytes");
  if (erro) return erro;
  if (stResposta.iStatus != 200) return Erro::Falha(ERRO_BUSCANDO_CONFIGURACAO);
  std::string sErro;
  if (!decodificaConfiguracao(sCorpo, stRegistro, sErro)) return Erro::Falha(sErro);
  return std::nullopt;
}

}  // namespace instalador
