// PinpadVirtual --porta <link> [--cenario <arquivo>] [--tempo-de-linha]
// PinpadVirtual --controle <porta tcp> --pasta-portas <pasta>
//
// Runs the virtual PIN pad until SIGINT or SIGTERM, then removes its link; or serves PIN pads to programs
// of other processes through the control line (controle_remoto.h).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "ferramentas/PinpadVirtual/servidor_controle.h"

namespace {

// Exit status 1 is a failure while running and 2 a wrong command line, so that a calling script
// can tell them apart.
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
    "\n"
    "       PinpadVirtual --controle <porta tcp> --pasta-portas <pasta>\n"
    "\n"
    "Atende em 127.0.0.1:<porta tcp> (0: uma porta livre, que ele escreve) programas de teste de outros\n"
    "processos (os de Windows sob o Wine): cada conexão cria um PIN pad com o link na pasta dada, no nome\n"
    "de porta que ela pede, até se fechar.\n"
    "\n"
    "  --help              mostra esta ajuda\n";

int ErroDeUso(const std::string& sMotivo) {
  std::fprintf(stderr, "PinpadVirtual: %s\n%s", sMotivo.c_str(), kUso);
  return kSaidaUso;
}

}  // namespace

// The options are all read before anything is created, so a wrong one leaves no link behind. A
// repeated option keeps its last value.
int main(int argc, char** argv) {
  pinpadvirtual::PinpadVirtual::Opcoes stOpcoes;
  std::string sPortaControle;
  std::string sPastaPortas;
  for (int i = 1; i < argc; ++i) {
    const std::string_view sOpcao = argv[i];
    // Help ends the run as soon as it is reached, so later options are not checked. In "--porta
    // --help" it is the link's name instead, since an option with a value takes the next argument
    // whatever it is.
    if (sOpcao == "--help" || sOpcao == "-h") {
      std::fputs(kUso, stdout);
      return 0;
    }
    if (sOpcao == "--tempo-de-linha") {
      stOpcoes.bTempoDeLinha = true;
    } else if (sOpcao == "--controle" || sOpcao == "--pasta-portas") {
      // The bound is tested first because argv[argc] is null and must not be dereferenced. An
      // empty value counts as missing.
      if (i + 1 >= argc || *argv[i + 1] == '\0') return ErroDeUso("falta o valor de " + std::string(sOpcao));
      (sOpcao == "--controle" ? sPortaControle : sPastaPortas) = argv[++i];
    } else if (sOpcao == "--porta" || sOpcao == "--cenario") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return ErroDeUso("falta o valor de " + std::string(sOpcao));
      (sOpcao == "--porta" ? stOpcoes.sCaminhoLink : stOpcoes.sArquivoCenario) = argv[++i];
    } else {
      return ErroDeUso("opção desconhecida: " + std::string(sOpcao));
    }
  }
  if (!sPortaControle.empty()) {
    if (sPastaPortas.empty()) return ErroDeUso("falta --pasta-portas");
    const int iPorta = std::atoi(sPortaControle.c_str());
    // atoi stops at the first character that is not a digit, so "80x" gives 80 and only the
    // character search refuses it; 70000 is refused by the range.
    if (iPorta < 0 || iPorta > 65535 || sPortaControle.find_first_not_of("0123456789") != std::string::npos)
      return ErroDeUso("porta tcp inválida: " + sPortaControle);
    try {
      pinpadvirtual::ServidorControle servidor(static_cast<std::uint16_t>(iPorta), sPastaPortas);
      // The port is asked of the server because iPorta may be 0, meaning a free one. Without the
      // flush the text could stay in the buffer of a piped stdout while the program serves.
      std::printf("PinpadVirtual: controle em 127.0.0.1:%d\n", servidor.Porta());
      std::fflush(stdout);
      servidor.Servir();
    } catch (const std::exception& erro) {
      std::fprintf(stderr, "PinpadVirtual: %s\n", erro.what());
      return kSaidaErro;
    }
  }
  if (stOpcoes.sCaminhoLink.empty()) return ErroDeUso("falta --porta");

  // The signals are taken by sigwait below; blocked before the line thread starts, so it never gets them.
  sigset_t stSinais;
  sigemptyset(&stSinais);
  sigaddset(&stSinais, SIGINT);
  sigaddset(&stSinais, SIGTERM);
  // Once blocked, a signal that arrives while the PIN pad is being made stays pending until
  // sigwait takes it. Unblocked, its default action would end the process without the destructor
  // that removes the link.
  pthread_sigmask(SIG_BLOCK, &stSinais, nullptr);

  try {
    pinpadvirtual::PinpadVirtual pinpad(stOpcoes);
    std::printf("PinpadVirtual: %s em %s\n", pinpad.Dispositivo().c_str(), pinpad.CaminhoLink().c_str());
    std::fflush(stdout);
    int iSinal = 0;
    // Either signal ends the wait; leaving the block then destroys pinpad.
    sigwait(&stSinais, &iSinal);
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "PinpadVirtual: %s\n", erro.what());
    return kSaidaErro;
  }
  return 0;
}
