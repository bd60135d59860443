// The commands that wait for the person at the PIN pad (a key, a PIN, the chip's steps, an event, a
// generic command): what the person does comes from the scenario, the rest is worked out from the
// command's input as a PIN pad would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace pinpadvirtual {

struct RespostaAparelho {
  int iStatus = 0;
  std::string sDados;
  // The PIN pad refused at once, before prompting: the scenario's notifications and pause are kept for
  // the next command of the mnemonic.
  bool bImediata = false;
};

// A refusal before the person is asked anything.
inline RespostaAparelho Recusa(int iStatus) { return {iStatus, {}, true}; }

struct SenhaDigitada {
  std::string sBloco;  // 16 hexadecimal characters
  std::string sKsn;    // 20 characters; empty: the PIN pad's own
};

// What the person does; empty fields take the PIN pad's defaults.
struct Pessoa {
  std::optional<Cartao> cartao;  // already completed (CompletarCartao)
  std::optional<Tecla> tecla;
  std::optional<SenhaDigitada> senha;
  ResultadoChip chip;
  std::optional<Evento> evento;
};

// Throw std::invalid_argument with the reason when a value cannot be answered.
void ValidarSenha(const SenhaDigitada& stSenha);
void ValidarResultadoChip(const ResultadoChip& stResultado);

// The card presented: the scenario's, or a magnetic card of plausible data.
Cartao CartaoApresentado(const Pessoa& pessoa);

RespostaAparelho ResponderTecla(const Pessoa& pessoa);
RespostaAparelho ResponderSenha(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa);
RespostaAparelho ResponderChip(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa);
RespostaAparelho ResponderFimChip(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa);
RespostaAparelho ResponderEvento(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa);
RespostaAparelho ResponderGenerico(const std::vector<std::string>& vsBlocos);
RespostaAparelho ResponderCifra(const std::vector<std::string>& vsBlocos);
RespostaAparelho ResponderDukpt(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa);
RespostaAparelho ResponderChaveTrabalho(const std::vector<std::string>& vsBlocos);
RespostaAparelho ResponderChipDireto(const std::vector<std::string>& vsBlocos);

}  // namespace pinpadvirtual
