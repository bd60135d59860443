// The flow header that opens a flow entry of the trace: "Fluxo " + source file + ":" + line + ":" +
// function + " ". Every module builds it here so that a dump of the flow list reads the same everywhere.
#pragma once

#include <string>
#include <string_view>

std::string CabecalhoFluxo(std::string_view sArquivoFonte, int iLinha, std::string_view sFuncao);
