// The library's own answer to a card reading that met out-of-date tables: the records are fetched from
// the network's table source library (TEF_GetTable) and loaded into the PIN pad with the table exports,
// all networks at once or network by network as the PIN pad's maker needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/exportacao.h"

namespace pinvex {

inline constexpr std::size_t TAM_REDE = 2;
inline constexpr std::size_t TAM_TIMESTAMP = 10;

// How the PIN pad takes its tables, told by its maker.
enum class CodigoFabricante : int {
  Outro = 0,     // per network
  Gertec = 1,    // per network
  Ingenico = 2,  // per network, a filler record for each network without records
  Verifone = 3,  // all networks in one load
};

// From the PIN pad information (the start of the last long PP_GetInfo answer).
CodigoFabricante FabricanteDaInformacao(std::string_view sInformacao);

// The table source's function: context value, 17-character request, 10240-byte answer area, integer. The
// context is the host's own value (a pointer to its connection parameters): pointer-sized, so 32 bits
// on the stores' Windows and whole on 64-bit builds.
using FuncaoGetTable = std::int32_t(TEF_CHAMADA*)(std::uintptr_t, const char*, char*, std::int32_t);

// All records of tables 1, 2 and 3, in that order, as TEF_GetTable gives them. False when it fails or
// places a record without its three-digit length field or shorter than that field says (a zero byte
// within the declared length).
bool BuscarRegistros(FuncaoGetTable pGetTable, std::string_view sTimestamp, std::uintptr_t uiContexto,
                     std::int32_t iValor, std::vector<std::string>& vsRegistros);

// Loads the records into the PIN pad through PP_TableLoadInit/Rec/End; 0 or the first status that stops it.
int CarregarTabelas(const std::vector<std::string>& vsRegistros, std::string_view sTimestamp,
                    CodigoFabricante eFabricante);

// The whole update for the card reading of network sRede (two digits) with table timestamp sTimestamp:
// 0 when the tables were loaded, 21 when the table source is missing, unusable or failed, or the status
// of the table export that stopped the load. iContexto and iValor go to the table source unchanged.
int AtualizarTabelas(std::string_view sRede, std::string_view sTimestamp, std::intptr_t iContexto, int iValor);

}  // namespace pinvex
