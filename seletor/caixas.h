// The package check boxes of the selector window.
#pragma once

#include <array>
#include <cstddef>

namespace seletor {

// One value per check box, in the order the window lays them out.
enum class Caixa : std::size_t { RVEN5, RVEN8, RVEN8GP, TEFZIM, SSL };
inline constexpr std::size_t kQuantidadeCaixas = 5;

// Whether each box is ticked, indexed by Caixa.
using MarcacaoCaixas = std::array<bool, kQuantidadeCaixas>;

constexpr std::size_t Indice(Caixa caixa) { return static_cast<std::size_t>(caixa); }

}  // namespace seletor
