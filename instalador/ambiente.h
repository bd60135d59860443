// Environment variables as the stores' scripts name them.
#pragma once

#include <string>

namespace instalador {

// The variable's value, or empty text when it is not set. Windows does not tell "windir" from "WINDIR";
// elsewhere the name is tried as written and then in capitals, so that either spelling is found.
std::string variavelAmbiente(const std::string& sNome);

}  // namespace instalador
