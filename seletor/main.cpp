// ConfiguraHSPKG: the technician ticks the packages of a hosted installation and writes hspkg.ini beside
// this program.
#include "plataforma/caminhos.h"
#include "seletor/aplicacao_seletor.h"
#include "seletor/caixas_mensagem.h"
#include "seletor/gravacao_perfil.h"
#include "seletor/selecao_pacotes.h"
#include "seletor/uConfiguraHSPKG.h"

int main(int iArgc, char** ppArgv) {
  seletor::CCaixasMensagem caixas;
  seletor::CAplicacaoSeletor aplicacao(iArgc, ppArgv, caixas);
  aplicacao.setApplicationName("ConfiguraHSPKG");
  seletor::CGravacaoPerfilSistema gravacao;
  seletor::CSelecaoPacotes fluxo(plataforma::PastaDoPrograma(), gravacao, caixas);
  TfmrConfiguraHSPKG fmrConfiguraHSPKG(fluxo);
  fmrConfiguraHSPKG.show();
  return aplicacao.exec();
}
