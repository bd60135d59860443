// VerificaPortas: the technician's serial port and PIN pad tester. With "/MSG=<text>" as the first
// argument it runs for a script, without a window and without a display; otherwise it opens the window.
//
// The window lives in a library of its own, loaded only to open it: a script's run loads nothing of Qt.
#include <iostream>
#include <optional>
#include <string>

#include "plataforma/biblioteca.h"
#include "plataforma/caminhos.h"
#include "testador/JanelaEntrada.h"
#include "testador/modo_mensagem.h"

namespace {

int ExecutaJanela(int argc, char** argv) {
  std::string sErro;
  const auto pBiblioteca = plataforma::BibliotecaDinamica::Carregar(kBibliotecaJanela, sErro);
  auto* pfnExecuta =
      pBiblioteca ? reinterpret_cast<FnExecutaJanela>(pBiblioteca->Funcao(kFuncaoExecutaJanela, sErro)) : nullptr;
  if (pfnExecuta == nullptr) {
    std::cerr << "VerificaPortas: a janela (" << kBibliotecaJanela << ") n\xE3o foi carregada: " << sErro << '\n';
    return 1;
  }
  return pfnExecuta(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> sMensagem =
      argc > 1 ? testador::MensagemDoArgumento(argv[1]) : std::nullopt;
  if (!sMensagem) return ExecutaJanela(argc, argv);
  return testador::ExecutaModoMensagem(*sMensagem, plataforma::PastaDoPrograma());
}
