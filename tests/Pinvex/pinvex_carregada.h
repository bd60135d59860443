// Pinvex as a host sees it: "Pinvex.dll" loaded by name and every PP_ function bound by name.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DLL/Pinvex/Pinvex.h"
#include "plataforma/biblioteca.h"

namespace testepinvex {

#define PINVEX_FUNCAO(nome) decltype(&nome) p##nome = nullptr

struct FuncoesPinvex {
  PINVEX_FUNCAO(PP_Open);
  PINVEX_FUNCAO(PP_Close);
  PINVEX_FUNCAO(PP_Abort);
  PINVEX_FUNCAO(PP_Display);
  PINVEX_FUNCAO(PP_GetInfo);
  PINVEX_FUNCAO(PP_TableLoadInit);
  PINVEX_FUNCAO(PP_StartGetKey);
  PINVEX_FUNCAO(PP_GetKey);
  PINVEX_FUNCAO(PP_StartGetPIN);
  PINVEX_FUNCAO(PP_GetPIN);
  PINVEX_FUNCAO(PP_StartRemoveCard);
  PINVEX_FUNCAO(PP_RemoveCard);
  PINVEX_FUNCAO(PP_StartGetCard);
  PINVEX_FUNCAO(PP_GetCard);
  PINVEX_FUNCAO(PP_ResumeGetCard);
  PINVEX_FUNCAO(PP_StartGoOnChip);
  PINVEX_FUNCAO(PP_GoOnChip);
  PINVEX_FUNCAO(PP_StartCheckEvent);
  PINVEX_FUNCAO(PP_CheckEvent);
  PINVEX_FUNCAO(PP_StartGenericCmd);
  PINVEX_FUNCAO(PP_GenericCmd);
};

#undef PINVEX_FUNCAO

template <class Funcao>
void LigarFuncao(const plataforma::BibliotecaDinamica& biblioteca, const char* pcNome, Funcao& pFuncao) {
  pFuncao = reinterpret_cast<Funcao>(biblioteca.Funcao(pcNome));
  ASSERT_NE(pFuncao, nullptr) << pcNome;
}

#define PINVEX_LIGAR(nome) ASSERT_NO_FATAL_FAILURE(LigarFuncao(biblioteca, #nome, pp.p##nome))

inline void LigarTodas(const plataforma::BibliotecaDinamica& biblioteca, FuncoesPinvex& pp) {
  PINVEX_LIGAR(PP_Open);
  PINVEX_LIGAR(PP_Close);
  PINVEX_LIGAR(PP_Abort);
  PINVEX_LIGAR(PP_Display);
  PINVEX_LIGAR(PP_GetInfo);
  PINVEX_LIGAR(PP_TableLoadInit);
  PINVEX_LIGAR(PP_StartGetKey);
  PINVEX_LIGAR(PP_GetKey);
  PINVEX_LIGAR(PP_StartGetPIN);
  PINVEX_LIGAR(PP_GetPIN);
  PINVEX_LIGAR(PP_StartRemoveCard);
  PINVEX_LIGAR(PP_RemoveCard);
  PINVEX_LIGAR(PP_StartGetCard);
  PINVEX_LIGAR(PP_GetCard);
  PINVEX_LIGAR(PP_ResumeGetCard);
  PINVEX_LIGAR(PP_StartGoOnChip);
  PINVEX_LIGAR(PP_GoOnChip);
  PINVEX_LIGAR(PP_StartCheckEvent);
  PINVEX_LIGAR(PP_CheckEvent);
  PINVEX_LIGAR(PP_StartGenericCmd);
  PINVEX_LIGAR(PP_GenericCmd);
}

#undef PINVEX_LIGAR

inline const std::string MENSAGEM_FECHAMENTO = "PAGAMENTO       APROVADO        ";

// Loads the library for one test and closes it at the end, as a host must before unloading it.
class PinvexCarregada {
 public:
  void Carregar() {
    std::string sErro;
    m_pBiblioteca = plataforma::BibliotecaDinamica::Carregar("Pinvex.dll", sErro);
    ASSERT_NE(m_pBiblioteca, nullptr) << sErro;
    ASSERT_NO_FATAL_FAILURE(LigarTodas(*m_pBiblioteca, pp));
  }
  ~PinvexCarregada() {
    if (m_pBiblioteca && pp.pPP_Close) pp.pPP_Close(MENSAGEM_FECHAMENTO.c_str());
  }
  FuncoesPinvex pp;

 private:
  std::unique_ptr<plataforma::BibliotecaDinamica> m_pBiblioteca;
};

}  // namespace testepinvex
