// The tester run by a script: "/MSG=<text>" as the first argument. No window: it looks for the PIN pad,
// leaves the text on its display, writes verificaportas.dat beside the program and ends with a code that
// tells the port and the PIN pad's maker.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testador {

// The text after "/MSG=" (found in any case: "/msg=" counts too) exactly as typed, or nothing when the
// argument does not hold it and the window is to open.
std::optional<std::string> MensagemDoArgumento(std::string_view sArgumento);

// Removes the result of an earlier run, looks for the PIN pad and, found at COM<n>, writes
// verificaportas.dat in sPastaPrograma. Returns n + 32 x the maker's code, or 0 when no PIN pad was found.
int ExecutaModoMensagem(const std::string& sMensagem, const std::string& sPastaPrograma);

}  // namespace testador
