// The configurator's command line.
//
//   ConfiguraRVEN CNPJ host port password pdv   argument mode with these values
//   ConfiguraRVEN ... -ssl ...                   secure option, argument mode
//   ConfiguraRVEN ... -atualizacao ...           update option, argument mode
//   anything else                                the window
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint16_t kPortaPadrao = 6810;

struct LinhaComando {
  bool bSeguro = false;
  bool bAtualizacao = false;
  bool bPorArgumentos = false;
  // The arguments as given (the program's name excluded).
  std::vector<std::string> vArgumentos;

  // Argument N (1 to 5), empty when absent.
  std::string Argumento(std::size_t iPosicao) const;
};

LinhaComando LeLinhaComando(const std::vector<std::string>& vArgumentos);

// The port of a text: a decimal number from 1 to 65535, otherwise 6810.
std::uint16_t PortaOuPadrao(const std::string& sPorta);
