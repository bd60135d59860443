// Paths as the stores' programs write them.
#pragma once

#include <string>
#include <string_view>

namespace plataforma {

// A path written in the Windows way ("C:\\TEF\\trace.log", ".\\x.ini") in the form this system uses.
// On Windows it is returned as given; elsewhere every backslash becomes a slash.
std::string CaminhoNativo(std::string_view sCaminho);

// Makes the folder sCaminho (its parent must exist). True when it was made or is already a folder;
// otherwise false with the system's error code in iErro (its text comes from TextoErroSistema).
bool CriarPasta(const std::string& sCaminho, int& iErro);

// Folder of the running program, without a separator at its end.
std::string PastaDoPrograma();

}  // namespace plataforma
