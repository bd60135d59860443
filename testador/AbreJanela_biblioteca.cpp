// Here the window lives in a library of its own (VerificaPortasJanela), loaded only to open it: a
// script's run loads nothing of Qt.
#include <iostream>
#include <string>

#include "plataforma/biblioteca.h"
#include "testador/AbreJanela.h"
#include "testador/JanelaEntrada.h"

int AbreJanela(int argc, char** argv) {
  std::string sErro;
  const auto pBiblioteca = plataforma::BibliotecaDinamica::Carregar(kBibliotecaJanela, sErro);
  auto* pfnExecuta =
      pBiblioteca ? reinterpret_cast<FnExecutaJanela>(pBiblioteca->Funcao(kFuncaoExecutaJanela, sErro)) : nullptr;
  if (pfnExecuta == nullptr) {
    std::cerr << "VerificaPortas: a janela (" << kBibliotecaJanela << ") n\xE3o foi carregada: " << sErro << '\n';
    return 1;
  }
  return pfnExecuta(argc, argv);
}
