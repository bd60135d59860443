// Pinvex as a host sees it, for one test: "Pinvex.dll" loaded by name with every PP_ function bound, and
// closed at the end, as a host must before unloading it.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ferramentas/PinvexCarregada/pinvex_carregada.h"

namespace testepinvex {

inline const std::string MENSAGEM_FECHAMENTO = "PAGAMENTO       APROVADO        ";

class PinvexCarregada {
 public:
  void Carregar() {
    std::string sErro;
    m_pCarregada = pinvexcarregada::PinvexCarregada::Carregar(sErro);
    ASSERT_NE(m_pCarregada, nullptr) << sErro;
    pp = m_pCarregada->pp;
  }
  ~PinvexCarregada() {
    if (m_pCarregada) pp.PP_Close(MENSAGEM_FECHAMENTO.c_str());
  }
  // Unloads the library as it is, open or not, as a careless host may.
  void Descarregar() {
    m_pCarregada.reset();
    pp = {};
  }
  pinvexcarregada::FuncoesPinvex pp;

 private:
  std::unique_ptr<pinvexcarregada::PinvexCarregada> m_pCarregada;
};

}  // namespace testepinvex
