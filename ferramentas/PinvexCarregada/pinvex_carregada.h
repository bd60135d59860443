// Pinvex as a host loads it: "Pinvex.dll" by name through the platform layer and every PP_ function bound
// by name. The one loader of the tests, the benchmarks and the demo hosts.
#pragma once

#include <memory>
#include <string>

#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Pinvex/PinvexExportacoes.h"
#include "plataforma/biblioteca.h"

namespace pinvexcarregada {

// One pointer per export, named as the export: pp.PP_Open(...).
struct FuncoesPinvex {
#define PINVEX_PONTEIRO(nome, ordinal) decltype(&::nome) nome = nullptr;
  PINVEX_EXPORTACOES(PINVEX_PONTEIRO)
#undef PINVEX_PONTEIRO
};

class PinvexCarregada {
 public:
  // Loads the library (sNome as a host names it) and binds all 31 functions; nullptr with the reason in
  // sErro when the library or any of them is missing.
  static std::unique_ptr<PinvexCarregada> Carregar(std::string& sErro, const std::string& sNome = "Pinvex.dll") {
    std::unique_ptr<PinvexCarregada> pCarregada(new PinvexCarregada);
    pCarregada->m_pBiblioteca = plataforma::BibliotecaDinamica::Carregar(sNome, sErro);
    if (!pCarregada->m_pBiblioteca) return nullptr;
    const auto& biblioteca = *pCarregada->m_pBiblioteca;
    auto& pp = pCarregada->pp;
#define PINVEX_LIGAR(nome, ordinal)                                          \
  pp.nome = reinterpret_cast<decltype(pp.nome)>(biblioteca.Funcao(#nome));   \
  if (pp.nome == nullptr) {                                                  \
    sErro = sNome + " has no " #nome;                                        \
    return nullptr;                                                          \
  }
    PINVEX_EXPORTACOES(PINVEX_LIGAR)
#undef PINVEX_LIGAR
    return pCarregada;
  }

  FuncoesPinvex pp;

 private:
  PinvexCarregada() = default;
  std::unique_ptr<plataforma::BibliotecaDinamica> m_pBiblioteca;
};

}  // namespace pinvexcarregada
