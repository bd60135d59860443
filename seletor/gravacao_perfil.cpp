/*
 * Passes each ini write straight to the platform's profile function, whose boolean result comes
 * back unchanged as success or refusal.
 */
#include "seletor/gravacao_perfil.h"

#include "plataforma/perfil.h"

namespace seletor {

bool CGravacaoPerfilSistema::GravarTexto(const std::string& sSecao, const std::string& sChave,
                                         const std::string& sValor, const std::string& sArquivo) {
  return plataforma::GravarPerfilTexto(sSecao.c_str(), sChave.c_str(), sValor.c_str(), sArquivo.c_str());
}

}  // namespace seletor
