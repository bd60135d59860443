#include "plataforma/eventos.h"
#include "testador/JanelaEntrada.h"
#include "testador/caixas_mensagem.h"
#include "testador/uVerificaPortas_win32.h"
#include "testador/verifica_portas.h"

int ExecutaJanelaVerificaPortas(int argc, char** argv) {
  plataforma::LacoEventos laco(argc, argv);
  testador::CCaixasMensagem caixas;
  testador::CVerificaPortas fluxo(caixas);
  TfrmVerificaPortas frmVerificaPortas(fluxo);
  frmVerificaPortas.Formulario().AoFechar([] { plataforma::LacoEventos::Encerra(0); });
  frmVerificaPortas.show();
  return plataforma::LacoEventos::Executa();
}
