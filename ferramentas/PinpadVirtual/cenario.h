// The scenario: what the PIN pad answers to each mnemonic, read from a file of one rule a line (format
// in README.md of this folder).
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ferramentas/PinpadVirtual/interacao.h"

namespace pinpadvirtual {

// How to answer one mnemonic. A field left empty keeps the PIN pad's own answer.
struct RegraComando {
  std::optional<int> iStatus;
  std::optional<std::string> sDados;
  std::uint32_t iAtrasoMs = 0;  // pause after the ACK before the answer
};

// Notifications before the answer of the next command with the mnemonic, one every iIntervaloMs.
struct NotificacoesComando {
  std::vector<std::string> vsTextos;
  std::uint32_t iIntervaloMs = 0;
};

struct Cenario {
  std::map<std::string, RegraComando> mRegras;
  std::map<std::string, NotificacoesComando> mNotificacoes;
  Pessoa pessoa;                                 // what the person at the PIN pad does
  std::optional<std::string> sTimestampTabelas;  // the version of the tables held at start
};

// Reads a scenario. A line that does not follow the format throws std::runtime_error naming the
// source, the line number and the fault ("cenario.txt:3: ...").
Cenario LerCenario(std::istream& entrada, const std::string& sNomeOrigem);
Cenario LerArquivoCenario(const std::string& sArquivo);

// Checks what a rule may carry; throws std::invalid_argument with the reason.
void ValidarMnemonico(const std::string& sMnemonico);
void ValidarDados(const std::string& sDados);
void ValidarNotificacoes(const std::vector<std::string>& vsTextos);
void ValidarTimestamp(const std::string& sTimestamp);

}  // namespace pinpadvirtual
