// PinpadVirtual --porta <link> [--cenario <arquivo>] [--tempo-de-linha]
//
// Runs the virtual PIN pad until SIGINT or SIGTERM, then removes its link.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace {

constexpr int kSaidaErro = 1;
constexpr int kSaidaUso = 2;

constexpr const char* kUso =
    "uso: PinpadVirtual --porta <link a criar> [--cenario <arquivo>] [--tempo-de-linha]\n"
    "\n"
    "Cria um pseudo-terminal que responde como um PIN pad ABECS e um link para ele (a pasta do link deve\n"
    "existir; um link que já esteja lá é trocado). Fica respondendo até receber SIGINT ou SIGTERM e então\n"
    "remove o link.\n"
    "\n"
    "  --porta <caminho>   link a criar para o pseudo-terminal (por exemplo <pasta>/COM1)\n"
    "  --cenario <arquivo> respostas, status, atrasos e notificações (formato no README.md da ferramenta)\n"
    "  --tempo-de-linha    envia cada byte no tempo de 19200 baud (cerca de 0,52 ms por byte)\n"
    "  --help              mostra esta ajuda\n";

int ErroDeUso(const std::string& sMotivo) {
  std::fprintf(stderr, "PinpadVirtual: %s\n%s", sMotivo.c_str(), kUso);
  return kSaidaUso;
}

}  // namespace

int main(int argc, char** argv) {
  pinpadvirtual::PinpadVirtual::Opcoes stOpcoes;
  for (int i = 1; i < argc; ++i) {
    const std::string_view sOpcao = argv[i];
    if (sOpcao == "--help" || sOpcao == "-h") {
      std::fputs(kUso, stdout);
      return 0;
    }
    if (sOpcao == "--tempo-de-linha") {
      stOpcoes.bTempoDeLinha = true;
    } else if (sOpcao == "--porta" || sOpcao == "--cenario") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return ErroDeUso("falta o valor de " + std::string(sOpcao));
      (sOpcao == "--porta" ? stOpcoes.sCaminhoLink : stOpcoes.sArquivoCenario) = argv[++i];
    } else {
      return ErroDeUso("opção desconhecida: " + std::string(sOpcao));
    }
  }
  if (stOpcoes.sCaminhoLink.empty()) return ErroDeUso("falta --porta");

  // The signals are taken by sigwait below; blocked before the line thread starts, so it never gets them.
  sigset_t stSinais;
  sigemptyset(&stSinais);
  sigaddset(&stSinais, SIGINT);
  sigaddset(&stSinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stSinais, nullptr);

  try {
    pinpadvirtual::PinpadVirtual pinpad(stOpcoes);
    std::printf("PinpadVirtual: %s em %s\n", pinpad.Dispositivo().c_str(), pinpad.CaminhoLink().c_str());
    std::fflush(stdout);
    int iSinal = 0;
    sigwait(&stSinais, &iSinal);
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "PinpadVirtual: %s\n", erro.what());
    return kSaidaErro;
  }
  return 0;
}
