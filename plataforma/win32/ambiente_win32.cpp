#include "plataforma/ambiente.h"

#include <cstdlib>

namespace plataforma {

// The C runtime keeps a copy of the environment that getenv reads; _putenv_s changes it and the
// process's own (SetEnvironmentVariable) together. Every module of a process shares the runtime DLL, and
// so the copy.
void DefinirVariavelAmbiente(const std::string& sNome, const std::string& sValor) {
  _putenv_s(sNome.c_str(), sValor.c_str());
}

// An empty value removes the variable.
void ApagarVariavelAmbiente(const std::string& sNome) { _putenv_s(sNome.c_str(), ""); }

}  // namespace plataforma
