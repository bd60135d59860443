// BackendSimulado: the installation backend stand-in as a program, until its standard input closes.
#include <iostream>
#include <string>
#include <string_view>

#include "BackendSimulado.h"

namespace {

constexpr const char* AJUDA = R"(uso: BackendSimulado [opções]
Substituto do backend de instalação em 127.0.0.1, até a entrada padrão fechar.
  --porta N              porta (padrão: uma livre, mostrada ao iniciar)
  --pasta DIR            arquivos servidos em .../Download/<nome>
  --loja CNPJ:SENHA      loja cujo login é aceito (pode repetir)
  --cert ARQ --chave ARQ certificado e chave PEM: atende em HTTPS
  --dominio-biscoito D   o login também grava um cookie do domínio D
  --help                 esta ajuda
Rotas: POST .../Login, GET .../Config, GET .../Download/<nome>, /redir/<n>/<caminho> (n redirecionamentos).
)";

}  // namespace

int main(int argc, char** argv) {
  backend_simulado::Opcoes stOpcoes;
  // Stores are gathered here because the backend is created only once all the options are known.
  std::vector<std::pair<std::string, std::string>> vLojas;
  for (int i = 1; i < argc; ++i) {
    const std::string_view sOpcao = argv[i];
    // An option given last without its value fails every test below and reaches the final branch,
    // which prints the help and returns 2.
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
    } else if (sOpcao == "--loja" && bTemValor) {
      const std::string sLoja = argv[++i];
      const auto iDoisPontos = sLoja.find(':');
      if (iDoisPontos == std::string::npos) {
        std::cerr << "--loja espera CNPJ:SENHA\n";
        return 2;
      }
      // The split is at the first colon, so "12:a:b" gives store "12" the password "a:b".
      vLojas.emplace_back(sLoja.substr(0, iDoisPontos), sLoja.substr(iDoisPontos + 1));
    } else {
      std::cerr << "opção desconhecida ou sem valor: " << sOpcao << "\n" << AJUDA;
      return 2;
    }
  }

  // The options are handed over once, at construction, so parsing has to be complete by now.
  backend_simulado::BackendSimulado backend(stOpcoes);
  for (auto& [sCnpj, sSenha] : vLojas) backend.AdicionaLoja(sCnpj, sSenha);
  std::string sErro;
  if (!backend.Inicia(sErro)) {
    std::cerr << sErro << '\n';
    return 1;
  }
  // Printed only after Inicia, when a port picked by the system is known; std::endl flushes it, so
  // a program reading through a pipe gets the address at once.
  std::cout << backend.Url() << std::endl;
  // Input lines are discarded; the loop only keeps the main thread waiting, while requests are
  // answered on others, until end of input.
  for (std::string sLinha; std::getline(std::cin, sLinha);) {
  }
  // The destructor calls Para again, which then finds no server and returns.
  backend.Para();
  return 0;
}
