// Runs a CFluxoConfigurador in the test's own event loop, with short timers, until it ends the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "configurador/CFluxoConfigurador.h"
#include "plataforma/eventos.h"

namespace teste_configurador {

// Timers of 50 ms, no pause after a disconnection: the flow's own timing, made quick.
inline OpcoesFluxo OpcoesRapidas(const std::string& sPastaPrograma, int iContagem = 30) {
  OpcoesFluxo stOpcoes;
  stOpcoes.sPastaPrograma = sPastaPrograma;
  stOpcoes.iIntervaloMs = 50;
  stOpcoes.iContagem = iContagem;
  stOpcoes.iEsperaDesconexaoMs = 0;
  return stOpcoes;
}

// The exit code, or nothing when the flow has not ended within iLimiteMs.
inline std::optional<int> ExecutaAteTerminar(CFluxoConfigurador& fluxo, const std::vector<std::string>& vArgumentos,
                                             int iLimiteMs = 10000) {
  std::optional<int> iCodigo;
  bool bExecutando = false;
  auto encerra = [&bExecutando] {
    if (bExecutando) plataforma::LacoEventos::Encerra(0);
    bExecutando = false;
  };
  fluxo.DefineAoTerminar([&](int iSaida) {
    iCodigo = iSaida;
    encerra();
  });
  const auto pLimite = plataforma::NovoTemporizador(encerra);
  pLimite->Inicia(iLimiteMs);
  fluxo.Inicia(LeLinhaComando(vArgumentos));
  if (!iCodigo) {
    bExecutando = true;
    plataforma::LacoEventos::Executa();
  }
  fluxo.DefineAoTerminar({});
  return iCodigo;
}

}  // namespace teste_configurador
