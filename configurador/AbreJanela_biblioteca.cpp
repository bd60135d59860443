// Here the window lives in a library of its own (ConfiguraRVENJanela), loaded only for the interactive
// mode: a setup script's run then loads nothing of the widgets.
#include <iostream>
#include <string>

#include "configurador/AbreJanela.h"
#include "configurador/JanelaEntrada.h"
#include "plataforma/biblioteca.h"

namespace {
constexpr const char* kBibliotecaJanela = "ConfiguraRVENJanela.dll";
}

int AbreJanela(int argc, char** argv) {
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
