// One card sale as the point-of-sale client runs it through a PIN pad object: open, information, working
// key, a text on the display, the card (Pinvex updates the PIN pad's tables on first use), the chip's
// steps with the PIN, the host's answer handed back to the chip, card removal and close. Each step is
// printed with its return code, and MsgErro's texts when it fails.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "DLL/Tessaly/Tessaly.h"

namespace demovenda {

struct PassoVenda {
  std::string sOperacao;
  int iRetorno;
  bool operator==(const PassoVenda&) const = default;
};

struct ResultadoVenda {
  bool bAprovada = false;
  std::vector<PassoVenda> vPassos;  // every call of the object, in order, with its return code
  std::string sTipoCartao;
  std::string sFabricante;
};

struct OpcoesVenda {
  std::string sPorta = "01";
  // The recorder does not carry the chip's steps, the PIN and the card removal (the PIN pad object only
  // records the calls of open, close, display, card, information and working key): a replayed sale
  // leaves them out.
  bool bReproducao = false;
  std::uint32_t iIntervaloConsultaMs = 50;
  // The library's own release of the texts it hands over (found by name, as the host loaded it).
  decltype(&_LiberaTexto) pLiberaTexto = nullptr;
};

// Runs the sale on an object already configured with its trace and recorder; prints to pSaida (null:
// prints nothing).
ResultadoVenda ExecutarVenda(VTessaly& pinpad, const OpcoesVenda& stOpcoes, std::FILE* pSaida);

}  // namespace demovenda
