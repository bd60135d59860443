#include "instalador/apiclient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <vector>

#include "plataforma/raizes_confiaveis.h"

namespace instalador {

namespace {

constexpr long MAXIMO_REDIRECIONAMENTOS = 10;
constexpr const char* PROTOCOLOS = "http,https";
// The trusted roots can be replaced the way other programs of the system let it be done: curl's own
// variable first, then OpenSSL's.
constexpr const char* VARIAVEIS_CA[] = {"CURL_CA_BUNDLE", "SSL_CERT_FILE"};

// curl's general text for the code, followed by the detail from the error buffer when there is
// one.
std::string TextoErroCurl(CURLcode eCodigo, const char* pcDetalhe) {
  std::string sTexto = curl_easy_strerror(eCodigo);
  if (pcDetalhe && *pcDetalhe) sTexto += std::string(": ") + pcDetalhe;
  return sTexto;
}

}  // namespace

Resultado lerBiscoitos(const Execucao& stExecucao, ArmazemBiscoitos& armazem) {
  armazem = ArmazemBiscoitos(juntaSistema(stExecucao.sDiretorioExecutavel, ARQUIVO_BISCOITOS));
  if (auto sErro = armazem.Abre(stExecucao.oErros)) return Erro::Encerra(2, "cannot load cookies: " + *sErro);
  return std::nullopt;
}

// Everything curl keeps pointers to: the error buffer, the header list and the object passed to
// the receivers. It lives on the heap behind m_pEstado, so those addresses stay fixed as long as
// the client exists.
struct ClienteApi::Estado {
  ArmazemBiscoitos& armazem;
  CURL* pCurl = nullptr;
  curl_slist* pCabecalhos = nullptr;
  char acErro[CURL_ERROR_SIZE] = {};
  // The first option the library refused: a request without it (the protocol restriction, the time limit,
  // the trusted roots...) is not one to send.
  std::string sOpcaoRecusada;
  // Filled while a transfer runs.
  RespostaHttp* pResposta = nullptr;
  const ReceptorCorpo* pReceptor = nullptr;

  explicit Estado(ArmazemBiscoitos& a) : armazem(a) {}
  ~Estado() {
    curl_slist_free_all(pCabecalhos);
    if (pCurl) curl_easy_cleanup(pCurl);
  }

  // Once one option is refused the later ones are skipped, so sOpcaoRecusada names the first
  // cause. Executa looks at it before sending, which spares each call a check of its own.
  template <typename T>
  void Opcao(CURLoption eOpcao, T valor, const char* pcNome) {
    if (!sOpcaoRecusada.empty()) return;
    if (const CURLcode eCodigo = curl_easy_setopt(pCurl, eOpcao, valor); eCodigo != CURLE_OK) {
      sOpcaoRecusada = std::string("HTTP client refused option ") + pcNome + ": " + curl_easy_strerror(eCodigo);
    }
  }

  long StatusAtual() const {
    long iStatus = 0;
    curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &iStatus);
    return iStatus;
  }

  // Called by curl once per header line. "HTTP/1.1 404 Not Found" is stored as "404 Not Found"; a
  // status line without a space is stored as empty text. The other lines are ignored but must
  // still be reported as consumed, or curl would abort.
  static size_t RecebeCabecalho(char* pcDados, size_t iTam, size_t iQtd, void* pUsuario) {
    auto* pEstado = static_cast<Estado*>(pUsuario);
    std::string_view sLinha(pcDados, iTam * iQtd);
    // Each reply of a chain of redirects starts with its status line; the last one counts.
    if (sLinha.starts_with("HTTP/")) {
      const auto iEspaco = sLinha.find(' ');
      sLinha = iEspaco == std::string_view::npos ? std::string_view{} : sLinha.substr(iEspaco + 1);
      while (!sLinha.empty() && (sLinha.back() == '\r' || sLinha.back() == '\n' || sLinha.back() == ' ')) {
        sLinha.remove_suffix(1);
      }
      pEstado->pResposta->sLinhaStatus = sLinha;
    }
    return iTam * iQtd;
  }

  static size_t RecebeCorpo(char* pcDados, size_t iTam, size_t iQtd, void* pUsuario) {
    auto* pEstado = static_cast<Estado*>(pUsuario);
    const size_t iTotal = iTam * iQtd;
    // Only the body of an accepted reply is of use; others are read and dropped.
    if (!pEstado->pReceptor || !*pEstado->pReceptor || pEstado->StatusAtual() != 200) return iTotal;
    // Returning fewer bytes than were offered makes curl stop with a write error, so a receiver
    // that answers false turns the whole request into a failure.
    return (*pEstado->pReceptor)(std::string_view(pcDados, iTotal)) ? iTotal : 0;
  }

  // Hands the cookies that the engine now holds back to the store.
  void DevolveBiscoitos() {
    curl_slist* pLista = nullptr;
    // Without a list nothing may be handed over: Absorve would take an empty one to mean that the
    // engine had dropped every cookie.
    if (curl_easy_getinfo(pCurl, CURLINFO_COOKIELIST, &pLista) != CURLE_OK) return;
    std::vector<Biscoito> vBiscoitos;
    for (auto* p = pLista; p; p = p->next) {
      if (auto stBiscoito = biscoitoDeLinhaNetscape(p->data)) vBiscoitos.push_back(std::move(*stBiscoito));
    }
    curl_slist_free_all(pLista);
    armazem.Absorve(vBiscoitos, Instante::Agora());
  }
};

ClienteApi::ClienteApi(ArmazemBiscoitos& armazem, std::chrono::milliseconds tLimite)
    : m_pEstado(std::make_unique<Estado>(armazem)) {
  CURL* pCurl = curl_easy_init();
  m_pEstado->pCurl = pCurl;
  if (!pCurl) return;
  m_pEstado->Opcao(CURLOPT_ERRORBUFFER, m_pEstado->acErro, "CURLOPT_ERRORBUFFER");
  m_pEstado->Opcao(CURLOPT_NOSIGNAL, 1L, "CURLOPT_NOSIGNAL");
  m_pEstado->Opcao(CURLOPT_PROTOCOLS_STR, PROTOCOLOS, "CURLOPT_PROTOCOLS_STR");
  m_pEstado->Opcao(CURLOPT_REDIR_PROTOCOLS_STR, PROTOCOLOS, "CURLOPT_REDIR_PROTOCOLS_STR");
  m_pEstado->Opcao(CURLOPT_FOLLOWLOCATION, 1L, "CURLOPT_FOLLOWLOCATION");
  m_pEstado->Opcao(CURLOPT_MAXREDIRS, MAXIMO_REDIRECIONAMENTOS, "CURLOPT_MAXREDIRS");
  m_pEstado->Opcao(CURLOPT_TIMEOUT_MS, static_cast<long>(tLimite.count()), "CURLOPT_TIMEOUT_MS");
  bool bArquivoCa = false;
  for (const char* pcVariavel : VARIAVEIS_CA) {
    const char* pcArquivo = std::getenv(pcVariavel);
    if (pcArquivo && *pcArquivo) {
      m_pEstado->Opcao(CURLOPT_CAINFO, pcArquivo, "CURLOPT_CAINFO");
      bArquivoCa = true;
      break;
    }
  }
  // Where the system keeps its trusted authorities in a store of its own (Windows), the chain is checked
  // here against that store's certificates rather than left to the TLS layer.
  if (!bArquivoCa) {
    if (std::string sRaizes = plataforma::RaizesConfiaveisPem(); !sRaizes.empty()) {
      curl_blob stRaizes{sRaizes.data(), sRaizes.size(), CURL_BLOB_COPY};
      m_pEstado->Opcao(CURLOPT_CAINFO_BLOB, &stRaizes, "CURLOPT_CAINFO_BLOB");
    }
  }
  // An empty name turns the cookie engine on without reading any file of its own.
  m_pEstado->Opcao(CURLOPT_COOKIEFILE, "", "CURLOPT_COOKIEFILE");
  for (const auto& stBiscoito : armazem.Biscoitos()) {
    if (auto sLinha = linhaNetscape(stBiscoito)) {
      m_pEstado->Opcao(CURLOPT_COOKIELIST, sLinha->c_str(), "CURLOPT_COOKIELIST");
    }
  }
  m_pEstado->Opcao(CURLOPT_HEADERFUNCTION, &Estado::RecebeCabecalho, "CURLOPT_HEADERFUNCTION");
  m_pEstado->Opcao(CURLOPT_HEADERDATA, m_pEstado.get(), "CURLOPT_HEADERDATA");
  m_pEstado->Opcao(CURLOPT_WRITEFUNCTION, &Estado::RecebeCorpo, "CURLOPT_WRITEFUNCTION");
  m_pEstado->Opcao(CURLOPT_WRITEDATA, m_pEstado.get(), "CURLOPT_WRITEDATA");
}

ClienteApi::~ClienteApi() = default;

Resultado ClienteApi::Get(const std::string& sUrl, RespostaHttp& stResposta, const ReceptorCorpo& fReceptor) {
  if (!m_pEstado->pCurl) return Erro::Falha("HTTP client could not be created");
  // Puts the handle back to GET, since a Post before it leaves its method set.
  m_pEstado->Opcao(CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
  return Executa(sUrl, stResposta, fReceptor);
}

Resultado ClienteApi::Post(const std::string& sUrl, std::string_view sTipoConteudo, const std::string& sCorpo,
                           RespostaHttp& stResposta, const ReceptorCorpo& fReceptor) {
  if (!m_pEstado->pCurl) return Erro::Falha("HTTP client could not be created");
  // The list belongs to Estado and curl only points to it, so the old one is freed and a new one
  // set before the next transfer starts.
  curl_slist_free_all(m_pEstado->pCabecalhos);
  m_pEstado->pCabecalhos = nullptr;
  // "Expect:" keeps the client from waiting for a "100 Continue" that not every server sends.
  for (const std::string& sCabecalho : {"Content-Type: " + std::string(sTipoConteudo), std::string("Expect:")}) {
    m_pEstado->pCabecalhos = curl_slist_append(m_pEstado->pCabecalhos, sCabecalho.c_str());
  }
  m_pEstado->Opcao(CURLOPT_HTTPHEADER, m_pEstado->pCabecalhos, "CURLOPT_HTTPHEADER");
  // With the size given, a body containing zero bytes is sent whole. curl does not copy the body
  // of CURLOPT_POSTFIELDS, so sCorpo must stay unchanged until Executa returns.
  m_pEstado->Opcao(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sCorpo.size()),
                   "CURLOPT_POSTFIELDSIZE_LARGE");
  m_pEstado->Opcao(CURLOPT_POSTFIELDS, sCorpo.c_str(), "CURLOPT_POSTFIELDS");
  return Executa(sUrl, stResposta, fReceptor);
}

Resultado ClienteApi::Executa(const std::string& sUrl, RespostaHttp& stResposta, const ReceptorCorpo& fReceptor) {
  CURL* pCurl = m_pEstado->pCurl;
  stResposta = RespostaHttp{};
  m_pEstado->pResposta = &stResposta;
  m_pEstado->pReceptor = &fReceptor;
  // curl writes here only when it has something to tell, so without this a failure could show the
  // detail of an earlier request.
  m_pEstado->acErro[0] = '\0';
  m_pEstado->Opcao(CURLOPT_URL, sUrl.c_str(), "CURLOPT_URL");
  if (!m_pEstado->sOpcaoRecusada.empty()) return Erro::Falha(m_pEstado->sOpcaoRecusada);
  const CURLcode eCodigo = curl_easy_perform(pCurl);
  // Both pointers refer to the caller's objects and are valid only for this call.
  m_pEstado->pResposta = nullptr;
  m_pEstado->pReceptor = nullptr;
  // Done even when the transfer failed, because replies received before the failure, such as
  // redirects, may already have set cookies.
  m_pEstado->DevolveBiscoitos();
  if (eCodigo != CURLE_OK) return Erro::Falha(TextoErroCurl(eCodigo, m_pEstado->acErro));
  stResposta.iStatus = m_pEstado->StatusAtual();
  return std::nullopt;
}

std::unique_ptr<ClienteApi> createApiClient(ArmazemBiscoitos& biscoitos, std::chrono::milliseconds timeout) {
  return std::make_unique<ClienteApi>(biscoitos, timeout);
}

}  // namespace instalador
