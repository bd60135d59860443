/*
 * Serves login, configuration and download replies from state held in memory, so that a client can
 * be exercised against answers its caller controls. Inicia binds the socket and runs the HTTP loop
 * in a thread of its own. Each request then enters Atende, which records it and picks a handler by
 * path and method; the three route handlers first let PreparaRota apply the action, delay and
 * forced status set for them. Login issues the session token that Config later looks for in the
 * Cookie header. Callers and handlers meet in Estado under one mutex, so replies can be changed
 * while the server runs, until Para ends the loop.
 */
#include "BackendSimulado.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace backend_simulado {

namespace {

namespace fs = std::filesystem;

constexpr const char* BISCOITO_SESSAO = "Sessao";
constexpr const char* PREFIXO_REDIRECIONAMENTO = "/redir/";

// A configuration record with every field the installer reads.
constexpr const char* CONFIGURACAO_PADRAO = R"({"CodigoEmpresa":12,"CodigoLoja":345,)"
                                            R"("EnderecoKpag8Ssl":"kpag8.exemplo.test","PortaKpag8Ssl":443,)"
                                            R"("EnderecoKpag8Ssl2":"kpag8s2.exemplo.test","PortaKpag8Ssl2":8443,)"
                                            R"("NomeEmpresa":"Empresa Exemplo","NomeLoja":"Loja Centro",)"
                                            R"("EnderecoWebservice":"https://ws.exemplo.test/",)"
                                            R"("EnderecoIPKpag":"10.0.0.8",)"
                                            R"("EnderecoAtualizacaoAut":"atualiza.exemplo.test",)"
                                            R"("PortaAtualizacaoAut":9000,"CodigoVM":3,)"
                                            R"("SiteWeb":"https://www.exemplo.test/"})";

// Login, Config and Download give 0, 1 and 2, the positions in the three-element arrays of Estado;
// a new route needs those arrays enlarged.
std::size_t IndiceRota(Rota eRota) { return static_cast<std::size_t>(eRota); }

// The size test comes first because std::equal takes the length from a alone and would read past a
// shorter b. The unsigned char parameters keep bytes above 127 from reaching std::tolower as
// negative values, which is undefined.
bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The value of a cookie in a Cookie header, or nothing.
std::optional<std::string> ValorBiscoito(const std::string& sCabecalho, std::string_view sNome) {
  // With "Loja12=7; Sessao=s1-12" and the name "Sessao", the first pair ends at index 8 and does
  // not match; the search resumes at 9, the leading space is dropped and "s1-12" is returned.
  std::size_t iInicio = 0;
  while (iInicio < sCabecalho.size()) {
    auto iFim = sCabecalho.find(';', iInicio);
    // The last pair has no semicolon, so the end of the header closes it; iInicio then passes the
    // size and the loop ends.
    if (iFim == std::string::npos) iFim = sCabecalho.size();
    std::string_view sPar(sCabecalho.data() + iInicio, iFim - iInicio);
    while (!sPar.empty() && sPar.front() == ' ') sPar.remove_prefix(1);
    const auto iIgual = sPar.find('=');
    // The split is at the first '=', so a value may hold more of them, and a piece without one is
    // skipped.
    if (iIgual != std::string_view::npos && sPar.substr(0, iIgual) == sNome) return std::string(sPar.substr(iIgual + 1));
    iInicio = iFim + 1;
  }
  return std::nullopt;
}

}  // namespace

std::string RequisicaoRegistrada::Cabecalho(std::string_view sNome) const {
  for (const auto& [sChave, sValor] : vCabecalhos) {
    if (IguaisSemCaixa(sChave, sNome)) return sValor;
  }
  return {};
}

// The handlers and the server thread hold references to this object, so its address must stay
// fixed while the server runs. stOpcoes is filled before the thread exists and only read
// afterwards, which is why it is used without the lock.
struct BackendSimulado::Estado {
  Opcoes stOpcoes;
  std::unique_ptr<httplib::Server> pServidor;
  std::thread tServidor;
  int iPorta = 0;

  // Shared between the caller's thread and the server's worker threads; guarded by mtx.
  mutable std::mutex mtx;
  std::map<std::string, std::string> mLojas;  // CNPJ -> password
  // Zero means no forced status: the handlers test the result of PreparaRota as a condition.
  std::array<int, 3> aStatusForcado{};
  std::array<std::chrono::milliseconds, 3> aAtraso{};
  std::array<std::function<void()>, 3> aAcoes;
  int iStatusRedirecionamento = 302;
  std::string sConfiguracao = CONFIGURACAO_PADRAO;
  std::vector<RequisicaoRegistrada> vRequisicoes;
  std::vector<std::string> vSessoes;

  // Action, forced status and delay of a route, read under the lock; the wait happens outside it.
  int PreparaRota(Rota eRota) {
    std::chrono::milliseconds tAtraso;
    int iStatus;
    std::function<void()> fAcao;
    {
      std::lock_guard trava(mtx);
      tAtraso = aAtraso[IndiceRota(eRota)];
      iStatus = aStatusForcado[IndiceRota(eRota)];
      fAcao = aAcoes[IndiceRota(eRota)];
    }
    // The action runs with mtx released, so it may call the setters, which lock the same
    // non-recursive mutex. The status was already copied, so a ForcaStatus made here counts from
    // the next request, while a new store or configuration is seen by the handler that follows.
    if (fAcao) fAcao();
    if (tAtraso.count() > 0) std::this_thread::sleep_for(tAtraso);
    return iStatus;
  }

  // The copy is built before locking, so the mutex is held only for the push. Headers are kept as
  // a list of pairs, so repeated names keep their separate entries.
  void Registra(const httplib::Request& req) {
    RequisicaoRegistrada stRegistro{req.method, req.path, {}, req.body};
    for (const auto& [sNome, sValor] : req.headers) stRegistro.vCabecalhos.emplace_back(sNome, sValor);
    std::lock_guard trava(mtx);
    vRequisicoes.push_back(std::move(stRegistro));
  }

  void Atende(const httplib::Request& req, httplib::Response& res) {
    // Recording comes first so that requests ending in 404, 405 or a forced status also show up in
    // Requisicoes.
    Registra(req);
    // This must precede the route tests: "/redir/2/Login" also ends in "/Login" and would be taken
    // for a login.
    if (req.path.starts_with(PREFIXO_REDIRECIONAMENTO)) return Redireciona(req.path, res);
    // The route is the end of the path, whatever prefix the base address puts in front.
    const std::string& sCaminho = req.path;
    constexpr std::string_view DOWNLOAD = "/Download/";
    const auto iDownload = sCaminho.find(DOWNLOAD);
    const bool bLogin = sCaminho.ends_with("/Login");
    const bool bConfig = sCaminho.ends_with("/Config");
    if (iDownload == std::string::npos && !bLogin && !bConfig) {
      res.status = 404;
      return;
    }
    // GET "/v1/Download/Config" matches both the download and the configuration tests; checking
    // downloads first serves it as the file "Config".
    if (iDownload != std::string::npos && req.method == "GET") {
      return Download(sCaminho.substr(iDownload + DOWNLOAD.size()), res);
    }
    if (bLogin && req.method == "POST") return Login(req, res);
    if (bConfig && req.method == "GET") return Config(req, res);
    // The path is a known route but the method is not its own, such as a PUT to "/Login".
    res.status = 405;
  }

  // "/redir/<n>/<rest>": one step of a chain of n redirects that ends at "/<rest>".
  void Redireciona(const std::string& sCaminho, httplib::Response& res) {
    // For "/redir/3/v1/Config" the number read is 3 and the rest is "/v1/Config", so Location
    // becomes "/redir/2/v1/Config"; from "/redir/1/v1/Config" it is "/v1/Config".
    const std::string_view sDepois = std::string_view(sCaminho).substr(std::string_view(PREFIXO_REDIRECIONAMENTO).size());
    int iRestantes = 0;
    const auto [pFim, eErro] = std::from_chars(sDepois.data(), sDepois.data() + sDepois.size(), iRestantes);
    // The end test must come before *pFim is read. A missing number, one too large for int, a zero
    // or a missing slash after it all give 404.
    if (eErro != std::errc{} || pFim == sDepois.data() + sDepois.size() || *pFim != '/' || iRestantes < 1) {
      res.status = 404;
      return;
    }
    const std::string sResto(pFim, sDepois.data() + sDepois.size());
    const std::string sDestino =
        iRestantes > 1 ? PREFIXO_REDIRECIONAMENTO + std::to_string(iRestantes - 1) + sResto : sResto;
    std::lock_guard trava(mtx);
    res.status = iStatusRedirecionamento;
    res.set_header("Location", sDestino);
  }

  void Login(const httplib::Request& req, httplib::Response& res) {
    // A forced status ends the request before the body is examined, so even a forced 200 sets no
    // cookies and adds no session.
    if (const int iForcado = PreparaRota(Rota::Login)) {
      res.status = iForcado;
      return;
    }
    // With exceptions turned off, malformed text yields a discarded value, for which is_object is
    // false, so it ends in the 400 below. The size of 3 together with the three required names
    // rules out extra fields.
    const auto jCorpo = nlohmann::json::parse(req.body, nullptr, false);
    const bool bForma = jCorpo.is_object() && jCorpo.size() == 3 && jCorpo.contains("cnpj") &&
                        jCorpo["cnpj"].is_string() && jCorpo.contains("pdv") && jCorpo["pdv"].is_number_integer() &&
                        jCorpo.contains("senha") && jCorpo["senha"].is_string();
    // The comparison is exact: "application/json; charset=utf-8" is also answered with 400.
    if (!bForma || req.get_header_value("Content-Type") != "application/json") {
      res.status = 400;
      return;
    }
    const auto sCnpj = jCorpo["cnpj"].get<std::string>();
    std::string sSessao;
    {
      std::lock_guard trava(mtx);
      const auto itLoja = mLojas.find(sCnpj);
      if (itLoja == mLojas.end() || itLoja->second != jCorpo["senha"].get<std::string>()) {
        res.status = 401;
        res.set_content(R"({"mensagem":"login recusado"})", "application/json");
        return;
      }
      // Numbering under the lock keeps tokens distinct between simultaneous logins: store 12
      // logging in twice on a fresh object gets "s1-12" and "s2-12". Sessions are not removed, so
      // they survive Para and a new Inicia.
      sSessao = "s" + std::to_string(vSessoes.size() + 1) + "-" + sCnpj;
      vSessoes.push_back(sSessao);
    }
    // A session cookie, a persistent one per store and, when asked, one for a whole domain.
    res.set_header("Set-Cookie", std::string(BISCOITO_SESSAO) + "=" + sSessao + "; Path=/; HttpOnly");
    // set_header adds a line instead of replacing one of the same name, so the reply carries every
    // Set-Cookie.
    res.set_header("Set-Cookie", "Loja" + sCnpj + "=" + std::to_string(jCorpo["pdv"].get<long long>()) +
                                     "; Path=/; Max-Age=86400");
    if (!stOpcoes.sDominioBiscoito.empty()) {
      res.set_header("Set-Cookie", "Dominio=" + sCnpj + "; Domain=" + stOpcoes.sDominioBiscoito + "; Path=/; Max-Age=86400");
    }
    res.status = 200;
    res.set_content(R"({"mensagem":"ok"})", "application/json");
  }

  void Config(const httplib::Request& req, httplib::Response& res) {
    if (const int iForcado = PreparaRota(Rota::Config)) {
      res.status = iForcado;
      return;
    }
    const auto sSessao = ValorBiscoito(req.get_header_value("Cookie"), BISCOITO_SESSAO);
    // One lock covers both the session search and the read of sConfiguracao, which
    // DefineConfiguracao may replace from another thread.
    std::lock_guard trava(mtx);
    if (!sSessao || std::find(vSessoes.begin(), vSessoes.end(), *sSessao) == vSessoes.end()) {
      res.status = 401;
      return;
    }
    res.status = 200;
    res.set_content(sConfiguracao, "application/json");
  }

  void Download(const std::string& sNome, httplib::Response& res) {
    if (const int iForcado = PreparaRota(Rota::Download)) {
      res.status = iForcado;
      return;
    }
    // Only files inside the folder are served.
    const fs::path sRelativo(sNome);
    const bool bSobe = std::any_of(sRelativo.begin(), sRelativo.end(), [](const fs::path& p) { return p == ".."; });
    if (stOpcoes.sPastaArquivos.empty() || sRelativo.is_absolute() || bSobe) {
      res.status = 404;
      return;
    }
    std::ifstream arquivo(fs::path(stOpcoes.sPastaArquivos) / sRelativo, std::ios::binary);
    std::error_code erro;
    // Some platforms let a stream open a directory, so that is tested separately; an empty name,
    // for example, resolves to the folder itself and gets 404.
    if (!arquivo || fs::is_directory(fs::path(stOpcoes.sPastaArquivos) / sRelativo, erro)) {
      res.status = 404;
      return;
    }
    std::ostringstream oConteudo;
    oConteudo << arquivo.rdbuf();
    res.status = 200;
    res.set_content(std::move(oConteudo).str(), "application/octet-stream");
  }
};

BackendSimulado::BackendSimulado(Opcoes stOpcoes) : m_pEstado(std::make_unique<Estado>()) {
  m_pEstado->stOpcoes = std::move(stOpcoes);
}

// Destroying a std::thread that is still joinable terminates the program, so the loop is stopped
// and joined first.
BackendSimulado::~BackendSimulado() { Para(); }

bool BackendSimulado::Inicia(std::string& sErro) {
  auto& e = *m_pEstado;
  if (e.pServidor) return true;
  // Either path alone selects the TLS server, so a half-given pair never falls back to plain HTTP.
  if (!e.stOpcoes.sCertificado.empty() || !e.stOpcoes.sChave.empty()) {
    e.pServidor = std::make_unique<httplib::SSLServer>(e.stOpcoes.sCertificado.c_str(), e.stOpcoes.sChave.c_str());
  } else {
    e.pServidor = std::make_unique<httplib::Server>();
  }
  if (!e.pServidor->is_valid()) {
    sErro = "não foi possível preparar o servidor (certificado ou chave inválidos?)";
    // A non-null pServidor means "already running" to Inicia, so it is cleared on failure to let a
    // later call try again.
    e.pServidor.reset();
    return false;
  }
  auto fAtende = [&e](const httplib::Request& req, httplib::Response& res) { e.Atende(req, res); };
  // One handler takes every path for these methods, which leaves the 404 and 405 decisions, and
  // the recording, to Atende.
  e.pServidor->Get(".*", fAtende);
  e.pServidor->Post(".*", fAtende);
  e.pServidor->Put(".*", fAtende);
  e.pServidor->Delete(".*", fAtende);
  if (e.stOpcoes.iPorta > 0) {
    // bind_to_port reports only success or failure, while bind_to_any_port returns the port; -1
    // brings both failures to the same check.
    e.iPorta = e.pServidor->bind_to_port("127.0.0.1", e.stOpcoes.iPorta) ? e.stOpcoes.iPorta : -1;
  } else {
    e.iPorta = e.pServidor->bind_to_any_port("127.0.0.1");
  }
  if (e.iPorta <= 0) {
    sErro = "não foi possível escutar em 127.0.0.1";
    e.pServidor.reset();
    return false;
  }
  // The socket already listens, so requests wait in its queue until the loop below takes them.
  e.tServidor = std::thread([&e] { e.pServidor->listen_after_bind(); });
  // stop() only reaches a loop that has started; wait for it so that Para never misses it.
  while (!e.pServidor->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void BackendSimulado::Para() {
  auto& e = *m_pEstado;
  if (!e.pServidor) return;
  // The order matters: the thread is still using pServidor until join returns, so the reset comes
  // last. An action set with AoAtender must not call Para, as join would wait for the very request
  // running it.
  e.pServidor->stop();
  if (e.tServidor.joinable()) e.tServidor.join();
  e.pServidor.reset();
}

// Zero before the first Inicia; after Para it still holds the last port.
int BackendSimulado::Porta() const { return m_pEstado->iPorta; }

std::string BackendSimulado::Url(std::string_view sCaminho) const {
  const bool bSeguro = !m_pEstado->stOpcoes.sCertificado.empty();
  return std::string(bSeguro ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_pEstado->iPorta) +
         std::string(sCaminho);
}

void BackendSimulado::AdicionaLoja(std::string sCnpj, std::string sSenha) {
  std::lock_guard trava(m_pEstado->mtx);
  // Adding a known CNPJ again replaces its password.
  m_pEstado->mLojas[std::move(sCnpj)] = std::move(sSenha);
}

void BackendSimulado::ForcaStatus(Rota eRota, int iStatus) {
  std::lock_guard trava(m_pEstado->mtx);
  m_pEstado->aStatusForcado[IndiceRota(eRota)] = iStatus;
}

void BackendSimulado::DefineAtraso(Rota eRota, std::chrono::milliseconds tAtraso) {
  std::lock_guard trava(m_pEstado->mtx);
  m_pEstado->aAtraso[IndiceRota(eRota)] = tAtraso;
}

void BackendSimulado::AoAtender(Rota eRota, std::function<void()> fAcao) {
  std::lock_guard trava(m_pEstado->mtx);
  m_pEstado->aAcoes[IndiceRota(eRota)] = std::move(fAcao);
}

void BackendSimulado::DefineStatusRedirecionamento(int iStatus) {
  std::lock_guard trava(m_pEstado->mtx);
  m_pEstado->iStatusRedirecionamento = iStatus;
}

void BackendSimulado::DefineConfiguracao(std::string sJson) {
  std::lock_guard trava(m_pEstado->mtx);
  m_pEstado->sConfiguracao = std::move(sJson);
}

std::vector<RequisicaoRegistrada> BackendSimulado::Requisicoes() const {
  std::lock_guard trava(m_pEstado->mtx);
  // Returns a copy, so the caller can walk it while server threads go on recording.
  return m_pEstado->vRequisicoes;
}

std::vector<std::string> BackendSimulado::SessoesEmitidas() const {
  std::lock_guard trava(m_pEstado->mtx);
  return m_pEstado->vSessoes;
}

}  // namespace backend_simulado
