// How the demo hosts load a library of the project by name and find its functions, saying on standard
// error what went wrong.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "plataforma/biblioteca.h"

namespace demovenda {

inline std::unique_ptr<plataforma::BibliotecaDinamica> CarregarBiblioteca(const char* pcNome) {
  std::string sErro;
  auto pBiblioteca = plataforma::BibliotecaDinamica::Carregar(pcNome, sErro);
  if (!pBiblioteca) std::fprintf(stderr, "não foi possível carregar %s: %s\n", pcNome, sErro.c_str());
  return pBiblioteca;
}

template <class Funcao>
bool Ligar(const plataforma::BibliotecaDinamica& biblioteca, const char* pcNome, Funcao& pFuncao) {
  pFuncao = reinterpret_cast<Funcao>(biblioteca.Funcao(pcNome));
  if (pFuncao == nullptr) std::fprintf(stderr, "%s não tem a função %s\n", biblioteca.Caminho().c_str(), pcNome);
  return pFuncao != nullptr;
}

}  // namespace demovenda
