// BackendSimulado: the installation backend stand-in as a program, until its standard input closes.
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BackendSimulado.h"

namespace {

constexpr const char* AJUDA = R"(uso: BackendSimulado [opções]
Substituto do backend de instalação em 127.0.0.1, até a entrada padrão fechar.
  --porta N              porta (padrão: uma livre, mostrada ao iniciar)
  --pasta DIR            arquivos servidos em .../Download/<nome>
  --loja CNPJ:SENHA      loja cujo login é aceito (pode repetir)
  --cert ARQ --chave ARQ certificado e chave PEM: atende em HTTPS
  --dominio-biscoito D   o login também grava um cookie do domínio D
  --configuracao ARQ     o corpo da resposta de "Config" é o conteúdo do arquivo
  --status ROTA=N        Login, Config ou Download respondem sempre com o status N
  --help                 esta ajuda
Rotas: POST .../Login, GET .../Config, GET .../Download/<nome>, /redir/<n>/<caminho> (n redirecionamentos).
)";

std::optional<backend_simulado::Rota> RotaDoNome(std::string_view sNome) {
  using backend_simulado::Rota;
  if (sNome == "Login") return Rota::Login;
  if (sNome == "Config") return Rota::Config;
  if (sNome == "Download") return Rota::Download;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  backend_simulado::Opcoes stOpcoes;
  std::vector<std::pair<std::string, std::string>> vLojas;
  std::optional<std::string> sConfiguracao;
  std::vector<std::pair<backend_simulado::Rota, int>> vStatus;
  for (int i = 1; i < argc; ++i) {
    const std::string_view sOpcao = argv[i];
    const bool bTemValor = i + 1 < argc;
    if (sOpcao == "--help" || sOpcao == "-h") {
      std::cout << AJUDA;
      return 0;
    } else if (sOpcao == "--porta" && bTemValor) {
      stOpcoes.iPorta = std::stoi(argv[++i]);
    } else if (sOpcao == "--pasta" && bTemValor) {
      stOpcoes.sPastaArquivos = argv[++i];
    } else if (sOpcao == "--cert" && bTemValor) {
      stOpcoes.sCertificado = argv[++i];
    } else if (sOpcao == "--chave" && bTemValor) {
      stOpcoes.sChave = argv[++i];
    } else if (sOpcao == "--dominio-biscoito" && bTemValor) {
      stOpcoes.sDominioBiscoito = argv[++i];
    } else if (sOpcao == "--configuracao" && bTemValor) {
      std::ifstream arquivo(argv[++i], std::ios::binary);
      std::ostringstream oTexto;
      if (arquivo.is_open()) oTexto << arquivo.rdbuf();
      if (!arquivo.is_open() || arquivo.bad()) {
        std::cerr << "não foi possível ler " << argv[i] << "\n";
        return 2;
      }
      sConfiguracao = std::move(oTexto).str();
    } else if (sOpcao == "--status" && bTemValor) {
      const std::string_view sValor = argv[++i];
      const auto iIgual = sValor.find('=');
      const auto eRota = RotaDoNome(sValor.substr(0, iIgual));
      if (iIgual == std::string_view::npos || !eRota) {
        std::cerr << "--status espera Login=N, Config=N ou Download=N\n";
        return 2;
      }
      vStatus.emplace_back(*eRota, std::stoi(std::string(sValor.substr(iIgual + 1))));
    } else if (sOpcao == "--loja" && bTemValor) {
      const std::string sLoja = argv[++i];
      const auto iDoisPontos = sLoja.find(':');
      if (iDoisPontos == std::string::npos) {
        std::cerr << "--loja espera CNPJ:SENHA\n";
        return 2;
      }
      vLojas.emplace_back(sLoja.substr(0, iDoisPontos), sLoja.substr(iDoisPontos + 1));
    } else {
      std::cerr << "opção desconhecida ou sem valor: " << sOpcao << "\n" << AJUDA;
      return 2;
    }
  }

  backend_simulado::BackendSimulado backend(stOpcoes);
  for (auto& [sCnpj, sSenha] : vLojas) backend.AdicionaLoja(sCnpj, sSenha);
  if (sConfiguracao) backend.DefineConfiguracao(std::move(*sConfiguracao));
  for (const auto& [eRota, iStatus] : vStatus) backend.ForcaStatus(eRota, iStatus);
  std::string sErro;
  if (!backend.Inicia(sErro)) {
    std::cerr << sErro << '\n';
    return 1;
  }
  std::cout << backend.Url() << std::endl;
  for (std::string sLinha; std::getline(std::cin, sLinha);) {
  }
  backend.Para();
  return 0;
}
