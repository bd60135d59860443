// The Pinvex entry points: one process-wide table of the 31 PP_ functions, filled by every PIN pad
// object that loads Pinvex. A host calls the objects from one thread at a time, and every load writes
// the same addresses, so the table needs no lock.
#pragma once

#include <memory>
#include <string_view>

#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Tessaly/FuncoesPinvex.h"
#include "plataforma/biblioteca.h"

// The 31 functions, in the order of the table.
#define TESSALY_FUNCOES_PINVEX(X)                                                                          \
  X(PP_Open) X(PP_Close) X(PP_Abort) X(PP_Display) X(PP_StartGetKey) X(PP_GetKey) X(PP_StartGetPIN)       \
  X(PP_GetPIN) X(PP_EncryptBuffer) X(PP_GetDUKPT) X(PP_StartRemoveCard) X(PP_RemoveCard)                  \
  X(PP_StartGetCard) X(PP_GetCard) X(PP_ResumeGetCard) X(PP_StartGoOnChip) X(PP_GoOnChip)                 \
  X(PP_FinishChip) X(PP_GetInfo) X(PP_DisplayEx) X(PP_StartCheckEvent) X(PP_CheckEvent)                   \
  X(PP_DefineWKPAN) X(PP_ChipDirect) X(PP_ChangeParameter) X(PP_TableLoadInit) X(PP_TableLoadRec)        \
  X(PP_TableLoadEnd) X(PP_GetTimeStamp) X(PP_StartGenericCmd) X(PP_GenericCmd)

namespace tessaly {

#define TESSALY_MEMBRO_TABELA(nome) decltype(&::nome) p##nome = nullptr;
struct TabelaPinvex {
  TESSALY_FUNCOES_PINVEX(TESSALY_MEMBRO_TABELA)
};
#undef TESSALY_MEMBRO_TABELA
static_assert(sizeof(TabelaPinvex) == 31 * sizeof(void*));

// The table of the process. An entry is null until a load finds its function.
TabelaPinvex& Pinvex();

// One PIN pad object's load of the library. While any load lives the table holds the addresses of the
// loaded library; when the last one ends, and the library may leave the process, every entry goes back to
// null, so that no address of an unloaded library is ever called or handed out.
class CargaPinvex {
 public:
  // Loads the library by name and overwrites all 31 entries with what it exports (null for a missing
  // name). When the library does not load, returns null and leaves the table as it was.
  static std::unique_ptr<CargaPinvex> Carregar(std::string_view sNome);
  ~CargaPinvex();
  CargaPinvex(const CargaPinvex&) = delete;
  CargaPinvex& operator=(const CargaPinvex&) = delete;

  // The system's handle of the loaded library.
  void* Handle() const { return m_pBiblioteca->Handle(); }

 private:
  explicit CargaPinvex(std::unique_ptr<plataforma::BibliotecaDinamica> pBiblioteca);
  std::unique_ptr<plataforma::BibliotecaDinamica> m_pBiblioteca;
};

// The 29 functions that a host may call itself, in the order of FuncoesPinvex.
FuncoesPinvex FuncoesDoHost(const TabelaPinvex& stTabela);

}  // namespace tessaly
