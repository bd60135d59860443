// VerificaPortas: the technician's serial port and PIN pad tester. With "/MSG=<text>" as the first
// argument it runs for a script, without a window and without a display; otherwise it opens the window.
//
// A script's run makes no window (see AbreJanela for where the window lives on each system).
#include <optional>
#include <string>

#include "plataforma/caminhos.h"
#include "testador/AbreJanela.h"
#include "testador/modo_mensagem.h"

int main(int argc, char** argv) {
  const std::optional<std::string> sMensagem =
      argc > 1 ? testador::MensagemDoArgumento(argv[1]) : std::nullopt;
  if (!sMensagem) return AbreJanela(argc, argv);
  return testador::ExecutaModoMensagem(*sMensagem, plataforma::PastaDoPrograma());
}
