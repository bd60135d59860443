// ConfiguraRVEN: asks the payment host for the store's configuration and writes the point-of-sale
// client's ini files. With arguments it runs without a window (and without a display) and ends with an
// exit code for the setup script; otherwise it opens the window for a technician.
//
// The window lives in a library of its own, loaded only in the interactive mode: a setup script's run
// then loads nothing of its widgets, and starts as fast as the program can.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "configurador/CFluxoConfigurador.h"
#include "configurador/JanelaEntrada.h"
#include "configurador/LinhaComando.h"
#include "plataforma/biblioteca.h"
#include "plataforma/eventos.h"

namespace {

constexpr const char* kBibliotecaJanela = "ConfiguraRVENJanela.dll";

int ExecutaPorArgumentos(int argc, char** argv, const LinhaComando& linha) {
  plataforma::LacoEventos laco(argc, argv);
  CFluxoConfigurador fluxo;
  fluxo.DefineAoTerminar([](int iCodigo) { plataforma::LacoEventos::Encerra(iCodigo); });
  fluxo.Inicia(linha);
  return plataforma::LacoEventos::Executa();
}

int ExecutaJanela(int argc, char** argv) {
  std::string sErro;
  const auto pBiblioteca = plataforma::BibliotecaDinamica::Carregar(kBibliotecaJanela, sErro);
  auto* pfnExecuta =
      pBiblioteca ? reinterpret_cast<FnExecutaJanela>(pBiblioteca->Funcao(kFuncaoExecutaJanela)) : nullptr;
  if (pfnExecuta == nullptr) {
    std::cerr << "ConfiguraRVEN: a janela (" << kBibliotecaJanela << ") não foi carregada: " << sErro << '\n';
    return 1;
  }
  return pfnExecuta(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  const LinhaComando linha = LeLinhaComando(std::vector<std::string>(argv + 1, argv + argc));
  if (!linha.bPorArgumentos) return ExecutaJanela(argc, argv);
  try {
    return ExecutaPorArgumentos(argc, argv, linha);
  } catch (const std::exception& erro) {
    std::cerr << "ConfiguraRVEN: " << erro.what() << '\n';
    return 1;
  }
}
