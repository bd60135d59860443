// A PIN pad object bound to the Pinvex stand-in, with the host's trace object and recorder.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DLL/Tessaly/CTessaly.h"
#include "plataforma/biblioteca.h"
#include "tests/Tessaly/duplos.h"
#include "tests/Tessaly/pinvex_espiao.h"

namespace testetessaly {

// A record of the given type filled with a text (cut or completed with blanks to its size).

class TessalyComEspiao : public ::testing::Test {
 protected:
  explicit TessalyComEspiao(const char* pcEspiao = PINVEX_ESPIAO) : m_pcEspiao(pcEspiao) {}
  void SetUp() override {
    std::string sErro;
    m_pBibliotecaEspiao = plataforma::BibliotecaDinamica::Carregar(m_pcEspiao, sErro);
    ASSERT_NE(m_pBibliotecaEspiao, nullptr) << sErro;
    auto pEstado = reinterpret_cast<FuncaoEstadoEspiao>(m_pBibliotecaEspiao->Funcao(NOME_ESTADO_ESPIAO));
    ASSERT_NE(pEstado, nullptr);
    espiao = pEstado();
    espiao->Limpar();
    pinpad = std::make_unique<tessaly::CTessaly>(m_pcEspiao);
    pinpad->Configura("C:\\LOJA", &trace, &gravador, 0);
  }
  // The data lines written from now on.
  void EsqueceTrace() { trace.vLinhas.clear(); }

  TraceDuplo trace;
  GravadorDuplo gravador;
  EstadoEspiao* espiao = nullptr;
  std::unique_ptr<tessaly::CTessaly> pinpad;

 private:
  const char* m_pcEspiao;
  std::unique_ptr<plataforma::BibliotecaDinamica> m_pBibliotecaEspiao;
};

}  // namespace testetessaly
