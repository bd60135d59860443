/*
 * Sets and deletes variables in the process's own environment; setting one replaces an earlier
 * value.
 */
#include "plataforma/ambiente.h"

#include <cstdlib>

namespace plataforma {

void DefinirVariavelAmbiente(const std::string& sNome, const std::string& sValor) {
  setenv(sNome.c_str(), sValor.c_str(), 1);
}

void ApagarVariavelAmbiente(const std::string& sNome) { unsetenv(sNome.c_str()); }

}  // namespace plataforma
