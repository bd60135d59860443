// The record of the calls that the library received, for tests: one line per call appended to the file
// named by the environment variable FONTE_TABELAS_REGISTRO, when it is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fontetabelas {

inline constexpr const char* kVariavelRegistro = "FONTE_TABELAS_REGISTRO";

// "<request> <context> <integer> <result>": the request as 17 characters, a control character in it
// shown as '?', so that one call stays one line; "(nulo)" for a missing request area.
std::string LinhaDeRegistro(const char* pcPedido, std::uintptr_t uiContexto, std::int32_t iValor,
                            std::int32_t iResultado);

// Appends the line to the record file when the variable names one. A record that cannot be written is
// reported on standard error and does not change the call's result.
void RegistrarChamada(const std::string& sLinha);

}  // namespace fontetabelas
