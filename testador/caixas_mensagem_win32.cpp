#include "janelas/formulario.h"
#include "testador/caixas_mensagem.h"

namespace testador {
namespace {
constexpr char kNomePrograma[] = "VerificaPortas";
}

void CCaixasMensagem::Informar(const std::string& sTexto) {
  janelas::Mensagem(GetActiveWindow(), kNomePrograma, sTexto, janelas::Icone::Nenhum);
}

}  // namespace testador
