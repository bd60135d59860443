/*
 * Builds the application, the message boxes, the flow and the window in order of dependence, so
 * that they are destroyed in reverse once the event loop has ended.
 */
#include "testador/JanelaEntrada.h"

#include <QApplication>

#include "testador/caixas_mensagem.h"
#include "testador/uVerificaPortas.h"
#include "testador/verifica_portas.h"

namespace {
constexpr char kNomePrograma[] = "VerificaPortas";
}

TEF_EXPORTA int ExecutaJanelaVerificaPortas(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  // CCaixasMensagem reads this name back as the title of its boxes.
  aplicacao.setApplicationName(kNomePrograma);
  testador::CCaixasMensagem caixas;
  testador::CVerificaPortas fluxo(caixas);
  TfrmVerificaPortas frmVerificaPortas(fluxo);
  frmVerificaPortas.show();
  return aplicacao.exec();
}
