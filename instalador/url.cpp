/*
 * Parses and resolves URLs through uriparser and joins path parts as plain text. A Url keeps its
 * parsed form behind a pointer that stays null until Analisa succeeds; Resolve parses the
 * reference, merges it with that form and writes the result out through UriParaTexto. The path
 * joins share no state with it.
 */
#include "instalador/url.h"

#include <uriparser/Uri.h>

#include <filesystem>

namespace instalador {

namespace {

// uriparser keeps pointers into the text it parsed, so the text lives beside the parsed form.
struct UriAnalisada {
  std::string sTexto;
  UriUriA stUri{};
  bool bValida = false;

  UriAnalisada() = default;
  UriAnalisada(const UriAnalisada&) = delete;
  UriAnalisada& operator=(const UriAnalisada&) = delete;
  ~UriAnalisada() {
    // A failed parse frees its own members, so only a successful one leaves something to free
    // here.
    if (bValida) uriFreeUriMembersA(&stUri);
  }

  // Meant for one call per object: a second would change sTexto under the pointers in stUri and
  // lose the members already allocated.
  bool Analisa(std::string_view sOrigem, std::string& sErro) {
    sTexto.assign(sOrigem);
    const char* pcErro = nullptr;
    const char* pcInicio = sTexto.c_str();
    if (uriParseSingleUriExA(&stUri, pcInicio, pcInicio + sTexto.size(), &pcErro) != URI_SUCCESS) {
      const auto iPosicao = pcErro ? static_cast<std::size_t>(pcErro - pcInicio) : 0;
      sErro = "URL mal formada na posição " + std::to_string(iPosicao) + ": \"" + sTexto + "\"";
      return false;
    }
    bValida = true;
    return true;
  }
};

bool UriParaTexto(const UriUriA& stUri, std::string& sResultado) {
  int iNecessarios = 0;
  if (uriToStringCharsRequiredA(&stUri, &iNecessarios) != URI_SUCCESS) return false;
  std::string sTexto(static_cast<std::size_t>(iNecessarios) + 1, '\0');
  int iEscritos = 0;
  if (uriToStringA(sTexto.data(), &stUri, iNecessarios + 1, &iEscritos) != URI_SUCCESS) return false;
  sTexto.resize(static_cast<std::size_t>(iEscritos > 0 ? iEscritos - 1 : 0));  // iEscritos counts the NUL
  sResultado = std::move(sTexto);
  return true;
}

}  // namespace

struct Url::Estado {
  UriAnalisada stUri;
};

Url::Url() = default;
Url::~Url() = default;
Url::Url(Url&&) noexcept = default;
Url& Url::operator=(Url&&) noexcept = default;

bool Url::Analisa(std::string_view sTexto, std::string& sErro) {
  // Parsing into a new state keeps the previous URL when the text is refused. On the heap, the
  // text also stays at its address when the Url is moved, so the parsed pointers remain good.
  auto pNovo = std::make_unique<Estado>();
  if (!pNovo->stUri.Analisa(sTexto, sErro)) return false;
  m_pEstado = std::move(pNovo);
  return true;
}

bool Url::Vazia() const { return !m_pEstado; }

const std::string& Url::Texto() const {
  static const std::string sNada;
  return m_pEstado ? m_pEstado->stUri.sTexto : sNada;
}

bool Url::Resolve(std::string_view sReferencia, std::string& sResultado, std::string& sErro) const {
  if (!m_pEstado) {
    sErro = "URL base não definida";
    return false;
  }
  UriAnalisada stReferencia;
  if (!stReferencia.Analisa(sReferencia, sErro)) return false;
  UriUriA stResolvida{};
  if (uriAddBaseUriExA(&stResolvida, &stReferencia.stUri, &m_pEstado->stUri.stUri, URI_RESOLVE_STRICTLY) !=
      URI_SUCCESS) {
    uriFreeUriMembersA(&stResolvida);
    sErro = "não foi possível resolver \"" + stReferencia.sTexto + "\" contra \"" + m_pEstado->stUri.sTexto +
            "\" (a base precisa ser absoluta)";
    return false;
  }
  // The resolved form can point into the texts of the reference and the base, so it is written out
  // while both are alive.
  const bool bOk = UriParaTexto(stResolvida, sResultado);
  uriFreeUriMembersA(&stResolvida);
  if (!bOk) sErro = "não foi possível escrever a URL resolvida";
  return bOk;
}

std::string juntaBarra(const std::vector<std::string_view>& vPartes) {
  std::string sJunto;
  for (const auto sParte : vPartes) {
    if (sParte.empty()) continue;
    if (!sJunto.empty()) sJunto += '/';
    sJunto += sParte;
  }
  // No parts, or only empty ones, give "", while parts that cancel out, such as "a/..", give ".".
  if (sJunto.empty()) return "";

  const bool bRaiz = sJunto.front() == '/';
  std::vector<std::string_view> vElementos;
  // The elements are views into sJunto, which must not change until sLimpo is built.
  const std::string_view sTodo(sJunto);
  std::size_t iInicio = 0;
  while (iInicio <= sTodo.size()) {
    auto iFim = sTodo.find('/', iInicio);
    if (iFim == std::string_view::npos) iFim = sTodo.size();
    const auto sElemento = sTodo.substr(iInicio, iFim - iInicio);
    iInicio = iFim + 1;
    if (sElemento.empty() || sElemento == ".") continue;
    if (sElemento == "..") {
      // "/a/../../b" gives "/b", as the second ".." has nothing to take above the root;
      // "a/../../b" gives "../b".
      if (!vElementos.empty() && vElementos.back() != "..") {
        vElementos.pop_back();
      } else if (!bRaiz) {
        vElementos.push_back(sElemento);  // a relative path keeps the ".." it cannot cancel
      }
      continue;
    }
    vElementos.push_back(sElemento);
  }

  std::string sLimpo = bRaiz ? "/" : "";
  for (std::size_t i = 0; i < vElementos.size(); ++i) {
    if (i > 0) sLimpo += '/';
    sLimpo += vElementos[i];
  }
  return sLimpo.empty() ? "." : sLimpo;
}

std::string juntaSistema(std::string_view sPasta, std::string_view sNome) {
  // An absolute sNome replaces sPasta here, whereas juntaBarra would append it.
  return (std::filesystem::path(sPasta) / std::filesystem::path(sNome)).string();
}

}  // namespace instalador
