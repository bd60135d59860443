#include "janelas/formulario.h"
#include "seletor/caixas_mensagem.h"

namespace seletor {
namespace {
constexpr char kNomePrograma[] = "ConfiguraHSPKG";
}

// Over the whole program: the box has no owner window but the thread's.
void CCaixasMensagem::Informar(const std::string& sTexto) {
  janelas::Mensagem(GetActiveWindow(), kNomePrograma, sTexto, janelas::Icone::Nenhum);
}

void CCaixasMensagem::Erro(const std::string& sTexto) {
  janelas::Mensagem(GetActiveWindow(), kNomePrograma, sTexto, janelas::Icone::Erro);
}

}  // namespace seletor
