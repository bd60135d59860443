/*
 * Fills one process-wide table of Pinvex addresses at each successful load and counts the live
 * loads. The last load to end empties the table, and a host receives a copy of part of it.
 */
#include "DLL/Tessaly/TabelaPinvex.h"

#include <string>

namespace tessaly {

TabelaPinvex& Pinvex() {
  static TabelaPinvex stTabela;
  return stTabela;
}

namespace {

// Loads that live; touched, like the table, by one thread at a time.
int iCargasVivas = 0;

}  // namespace

std::unique_ptr<CargaPinvex> CargaPinvex::Carregar(std::string_view sNome) {
  std::string sErro;
  auto pBiblioteca = plataforma::BibliotecaDinamica::Carregar(sNome, sErro);
  if (!pBiblioteca) return nullptr;
  auto& stTabela = Pinvex();
// For PP_Open this sets pPP_Open from Funcao("PP_Open"), cast to the declared function's pointer
// type.
#define TESSALY_RESOLVER(nome) stTabela.p##nome = reinterpret_cast<decltype(&::nome)>(pBiblioteca->Funcao(#nome));
  TESSALY_FUNCOES_PINVEX(TESSALY_RESOLVER)
#undef TESSALY_RESOLVER
  return std::unique_ptr<CargaPinvex>(new CargaPinvex(std::move(pBiblioteca)));
}

CargaPinvex::CargaPinvex(std::unique_ptr<plataforma::BibliotecaDinamica> pBiblioteca)
    : m_pBiblioteca(std::move(pBiblioteca)) {
  // Counted only here, so a failed load never changes the count.
  ++iCargasVivas;
}

CargaPinvex::~CargaPinvex() {
  // This body runs before m_pBiblioteca is destroyed, so the entries are null before this load
  // lets go of the library.
  if (--iCargasVivas == 0) Pinvex() = TabelaPinvex{};
}

// Values are matched by position, so this order must follow the FuncoesPinvex fields, with
// PP_ChipDirect last.
FuncoesPinvex FuncoesDoHost(const TabelaPinvex& t) {
  return FuncoesPinvex{t.pPP_Open,           t.pPP_Close,        t.pPP_Abort,          t.pPP_Display,
                       t.pPP_StartGetKey,    t.pPP_GetKey,       t.pPP_StartGetPIN,    t.pPP_GetPIN,
                       t.pPP_EncryptBuffer,  t.pPP_GetDUKPT,     t.pPP_StartRemoveCard, t.pPP_RemoveCard,
                       t.pPP_StartGetCard,   t.pPP_GetCard,      t.pPP_ResumeGetCard,  t.pPP_StartGoOnChip,
                       t.pPP_GoOnChip,       t.pPP_FinishChip,   t.pPP_GetInfo,        t.pPP_DisplayEx,
                       t.pPP_StartCheckEvent, t.pPP_CheckEvent,  t.pPP_TableLoadInit,  t.pPP_TableLoadRec,
                       t.pPP_TableLoadEnd,   t.pPP_GetTimeStamp, t.pPP_StartGenericCmd, t.pPP_GenericCmd,
                       t.pPP_ChipDirect};
}

}  // namespace tessaly
