// The package file hspkg.ini that the hosted installation's setup reads beside itself.
#pragma once

#include <string>

#include "seletor/caixas.h"
#include "seletor/gravacao_perfil.h"

namespace seletor {

// hspkg.ini in the given program folder, as a path of this system.
std::string CaminhoArquivoHspkg(const std::string& sPastaPrograma);

// Writes the nine package sections in their fixed order, one profile write each, so the rest of an
// existing file stays as it is. Stops at the first write the system refuses and returns false: the
// sections after it are left as they were.
bool GravarArquivoHspkg(VGravacaoPerfil& gravacao, const std::string& sCaminho, const MarcacaoCaixas& marcadas);

}  // namespace seletor
