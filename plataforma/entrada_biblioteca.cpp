#include <iostream>

#include "plataforma/biblioteca.h"

namespace plataforma {

int ExecutarEntradaDaBiblioteca(std::string_view sPrograma, std::string_view sBiblioteca, const char* pcFuncao,
                                int argc, char** argv) {
  using FnEntrada = int (*)(int, char**);
  std::string sErro;
  const auto pBiblioteca = BibliotecaDinamica::Carregar(sBiblioteca, sErro);
  auto* pfnEntrada = pBiblioteca ? reinterpret_cast<FnEntrada>(pBiblioteca->Funcao(pcFuncao, sErro)) : nullptr;
  if (pfnEntrada == nullptr) {
    std::cerr << sPrograma << ": " << sBiblioteca << " não foi carregada: " << sErro << '\n';
    return 1;
  }
  return pfnEntrada(argc, argv);
}

}  // namespace plataforma
