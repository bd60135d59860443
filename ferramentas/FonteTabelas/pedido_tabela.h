// The 17-character request that the PIN pad library hands to TEF_GetTable:
// network "00" (2), table timestamp (10), table number 1-3 (1), record number from 01 (2), "01" (2).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace fontetabelas {

inline constexpr std::size_t kTamanhoPedido = 17;

struct PedidoTabela {
  int iTabela = 0;    // 1 to 3
  int iRegistro = 0;  // from 1
};

// The table and record asked for, or nothing when the area does not hold a request of that form.
std::optional<PedidoTabela> InterpretarPedido(std::string_view sPedido);

}  // namespace fontetabelas
