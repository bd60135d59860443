// A stand-in for the installation backend on loopback, over HTTP or HTTPS, for tests and demonstrations.
//
// It answers, under any path prefix: POST ".../Login" (a JSON body {"cnpj","pdv","senha"} of a known
// store gets 200 and cookies), GET ".../Config" (the configuration record, only with the cookie of a
// login), GET ".../Download/<name>" (files of a folder). A path "/redir/<n>/<rest>" answers with a
// redirect to "/redir/<n-1>/<rest>", and "/redir/1/<rest>" to "/<rest>", so it takes n redirects in all.
// Statuses and delays can be forced per route, and every request is recorded with its headers and body.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend_simulado {

enum class Rota { Login, Config, Download };

struct RequisicaoRegistrada {
  std::string sMetodo;
  std::string sCaminho;
  std::vector<std::pair<std::string, std::string>> vCabecalhos;
  std::string sCorpo;

  // Value of the first header of that name (the case of the name does not count), or empty.
  std::string Cabecalho(std::string_view sNome) const;
};

struct Opcoes {
  std::string sPastaArquivos;      // files served under "Download/"
  std::string sCertificado;        // PEM files; both set: HTTPS
  std::string sChave;
  std::string sDominioBiscoito;    // when set, a login also sets a cookie for this domain
  int iPorta = 0;                  // 0: any free port
};

class BackendSimulado {
 public:
  explicit BackendSimulado(Opcoes stOpcoes);
  ~BackendSimulado();
  BackendSimulado(const BackendSimulado&) = delete;
  BackendSimulado& operator=(const BackendSimulado&) = delete;

  // Starts answering on 127.0.0.1. False, with the reason in sErro, when it cannot.
  bool Inicia(std::string& sErro);
  void Para();

  int Porta() const;
  // "http://127.0.0.1:<port>" (or https) followed by sCaminho.
  std::string Url(std::string_view sCaminho = "/") const;

  // A store whose login is accepted.
  void AdicionaLoja(std::string sCnpj, std::string sSenha);
  // Answers every request of the route with this status (0: the normal answer).
  void ForcaStatus(Rota eRota, int iStatus);
  // Waits this long before answering the route.
  void DefineAtraso(Rota eRota, std::chrono::milliseconds tAtraso);
  // Runs fAcao (on a server thread) each time the route is asked, before it is answered: a test can
  // change the world between the client's request and its reply.
  void AoAtender(Rota eRota, std::function<void()> fAcao);
  // Status of the redirects of "/redir/" (302 unless told).
  void DefineStatusRedirecionamento(int iStatus);
  // The JSON object that "Config" answers.
  void DefineConfiguracao(std::string sJson);

  std::vector<RequisicaoRegistrada> Requisicoes() const;
  // Session tokens handed out by accepted logins, in the order they were given.
  std::vector<std::string> SessoesEmitidas() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> m_pEstado;
};

}  // namespace backend_simulado
