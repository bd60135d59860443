// Environment variables of the running process, set and removed (getenv of the C library reads them).
#pragma once

#include <string>

namespace plataforma {

// Sets the variable for this process and the programs it starts; a value already there is replaced.
void DefinirVariavelAmbiente(const std::string& sNome, const std::string& sValor);

// Removes the variable; nothing happens when it is not set.
void ApagarVariavelAmbiente(const std::string& sNome);

}  // namespace plataforma
