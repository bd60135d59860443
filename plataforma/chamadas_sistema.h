// The few file system and terminal calls that the POSIX side of the platform layer makes, gathered in one table that
// every call goes through (as SQLite's os_unix.c keeps its aSyscall[]). The table holds the system's own
// calls; a test replaces one entry to make it fail as the system would (a folder the user may not write
// in, a full disk, a rename refused), which it cannot bring about for real when it runs as root, and puts
// the entry back afterwards. Each entry keeps the system call's contract: -1 and errno on failure.
//
// Entries are replaced only while no other thread calls through the table.
#pragma once

#include <cstddef>

struct termios;  // of the system's <termios.h>, which only the POSIX files include

namespace plataforma {

struct ChamadasSistema {
  int (*pAbrir)(const char* pcCaminho, int iModo, unsigned iPermissoes);  // open
  long (*pLer)(int iDescritor, void* pDestino, std::size_t iMax);  // read
  long (*pEscrever)(int iDescritor, const void* pOrigem, std::size_t iTamanho);  // write
  int (*pFechar)(int iDescritor);  // close
  int (*pSincronizar)(int iDescritor);  // fsync
  int (*pRenomear)(const char* pcDe, const char* pcPara);  // rename
  int (*pApagar)(const char* pcCaminho);  // unlink
  int (*pCriarPasta)(const char* pcCaminho, unsigned iPermissoes);  // mkdir
  int (*pPodeGravar)(const char* pcCaminho);  // faccessat(W_OK) with the effective user
  int (*pConfigurarTerminal)(int iDescritor, int iQuando, const ::termios* pstTermios);  // tcsetattr
};

// The table in use.
const ChamadasSistema& Chamadas();
// The system's own calls, whatever the table holds now.
const ChamadasSistema& ChamadasOriginais();

// Puts pNova in the entry and returns what the entry held, so that the caller can put it back the same
// way. Tests only.
template <class Funcao>
Funcao SubstituirChamada(Funcao ChamadasSistema::*pEntrada, Funcao pNova);
// Puts every entry back to the system's own call.
void RestaurarChamadas();

namespace detalhe {
ChamadasSistema& ChamadasEmUso();
}

template <class Funcao>
Funcao SubstituirChamada(Funcao ChamadasSistema::*pEntrada, Funcao pNova) {
  Funcao pAnterior = detalhe::ChamadasEmUso().*pEntrada;
  detalhe::ChamadasEmUso().*pEntrada = pNova;
  return pAnterior;
}

}  // namespace plataforma
