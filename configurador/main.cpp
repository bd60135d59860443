// ConfiguraRVEN: asks the payment host for the store's configuration and writes the point-of-sale
// client's ini files. With arguments it runs without a window (and without a display) and ends with an
// exit code for the setup script; otherwise it opens the window for a technician.
//
// The argument mode makes no window: a setup script's run starts as fast as the program can, with no
// display (see AbreJanela for where the window lives on each system).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "configurador/CFluxoConfigurador.h"
#include "configurador/AbreJanela.h"
#include "configurador/LinhaComando.h"
#include "plataforma/eventos.h"

namespace {

int ExecutaPorArgumentos(int argc, char** argv, const LinhaComando& linha) {
  plataforma::LacoEventos laco(argc, argv);
  CFluxoConfigurador fluxo;
  fluxo.DefineAoTerminar([](int iCodigo) { plataforma::LacoEventos::Encerra(iCodigo); });
  fluxo.Inicia(linha);
  return plataforma::LacoEventos::Executa();
}

}  // namespace

int main(int argc, char** argv) {
  const LinhaComando linha = LeLinhaComando(std::vector<std::string>(argv + 1, argv + argc));
  if (!linha.bPorArgumentos) return AbreJanela(argc, argv);
  try {
    return ExecutaPorArgumentos(argc, argv, linha);
  } catch (const std::exception& erro) {
    std::cerr << "ConfiguraRVEN: " << erro.what() << '\n';
    return 1;
  }
}
