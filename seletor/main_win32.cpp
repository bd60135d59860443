// ConfiguraHSPKG: the technician ticks the packages of a hosted installation and writes hspkg.ini beside
// this program. An error that reaches the message loop is shown and the program goes on.
#include "plataforma/caminhos.h"
#include "plataforma/eventos.h"
#include "seletor/caixas_mensagem.h"
#include "seletor/gravacao_perfil.h"
#include "seletor/selecao_pacotes.h"
#include "seletor/uConfiguraHSPKG_win32.h"

int main(int iArgc, char** ppArgv) {
  plataforma::LacoEventos laco(iArgc, ppArgv);
  seletor::CCaixasMensagem caixas;
  seletor::CGravacaoPerfilSistema gravacao;
  seletor::CSelecaoPacotes fluxo(plataforma::PastaDoPrograma(), gravacao, caixas);
  TfmrConfiguraHSPKG fmrConfiguraHSPKG(fluxo);
  fmrConfiguraHSPKG.Formulario().AoFalhar([&caixas](const std::string& sTexto) { caixas.Erro(sTexto); });
  fmrConfiguraHSPKG.Formulario().AoFechar([] { plataforma::LacoEventos::Encerra(0); });
  fmrConfiguraHSPKG.show();
  return plataforma::LacoEventos::Executa();
}
