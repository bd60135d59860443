// The HTTP client of the backend requests: the cookie store of the run, a time limit, redirects,
// the proxy of the environment and verified HTTPS.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "instalador/biscoitos.h"
#include "instalador/execucao.h"

namespace instalador {

inline constexpr const char* ARQUIVO_BISCOITOS = "cookies.txt";

// Opens the store on "cookies.txt" beside the executable. A store that cannot be opened ends the run
// with status 2 and "cannot load cookies: " and the cause.
Resultado lerBiscoitos(const Execucao& stExecucao, ArmazemBiscoitos& armazem);

struct RespostaHttp {
  long iStatus = 0;
  std::string sLinhaStatus;  // code and reason of the final reply, such as "404 Not Found"
};

// Takes the body of a reply with status 200 piece by piece; returns false to stop the transfer.
using ReceptorCorpo = std::function<bool(std::string_view sPedaco)>;

class ClienteApi {
 public:
  // tLimite covers the whole exchange; zero means none.
  ClienteApi(ArmazemBiscoitos& armazem, std::chrono::milliseconds tLimite);
  ~ClienteApi();
  ClienteApi(const ClienteApi&) = delete;
  ClienteApi& operator=(const ClienteApi&) = delete;

  // Sends the request with the store's cookies and keeps the cookies the replies set (in memory).
  // A transport failure is the error; any status is a reply.
  Resultado Get(const std::string& sUrl, RespostaHttp& stResposta, const ReceptorCorpo& fReceptor = {});
  Resultado Post(const std::string& sUrl, std::string_view sTipoConteudo, const std::string& sCorpo,
                 RespostaHttp& stResposta, const ReceptorCorpo& fReceptor = {});

 private:
  Resultado Executa(const std::string& sUrl, RespostaHttp& stResposta, const ReceptorCorpo& fReceptor);

  struct Estado;
  std::unique_ptr<Estado> m_pEstado;
};

std::unique_ptr<ClienteApi> createApiClient(ArmazemBiscoitos& biscoitos, std::chrono::milliseconds timeout);

}  // namespace instalador
