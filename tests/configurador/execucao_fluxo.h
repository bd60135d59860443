// Runs a CFluxoConfigurador in the test's own event loop, with short timers, until it ends the program.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "configurador/CFluxoConfigurador.h"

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
  QEventLoop laco;
  std::optional<int> iCodigo;
  fluxo.DefineAoTerminar([&](int iSaida) {
    iCodigo = iSaida;
    laco.quit();
  });
  QTimer::singleShot(iLimiteMs, &laco, &QEventLoop::quit);
  fluxo.Inicia(LeLinhaComando(vArgumentos));
  if (!iCodigo) laco.exec();
  fluxo.DefineAoTerminar({});
  return iCodigo;
}

}  // namespace teste_configurador
