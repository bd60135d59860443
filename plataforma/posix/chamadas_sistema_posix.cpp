/*
 * Keeps the table of system calls that platform code makes through Chamadas(), so that one entry
 * can be exchanged without touching the callers. The constant ORIGINAIS holds the real calls;
 * ChamadasEmUso() gives out a changeable copy of it, and RestaurarChamadas() copies the constant
 * back.
 */
#include "plataforma/chamadas_sistema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace plataforma {
namespace {

// Wrappers with the table's own types: ssize_t and mode_t differ between systems, the table does not.
constexpr ChamadasSistema ORIGINAIS{
    [](const char* pcCaminho, int iModo, unsigned iPermissoes) {
      // The permissions count only when iModo creates a file; otherwise open ignores them.
      return open(pcCaminho, iModo, static_cast<mode_t>(iPermissoes));
    },
    [](int iDescritor, void* pDestino, std::size_t iMax) { return static_cast<long>(read(iDescritor, pDestino, iMax)); },
    [](int iDescritor, const void* pOrigem, std::size_t iTamanho) {
      return static_cast<long>(write(iDescritor, pOrigem, iTamanho));
    },
    [](int iDescritor) { return close(iDescritor); },
    [](int iDescritor) { return fsync(iDescritor); },
    [](const char* pcDe, const char* pcPara) { return std::rename(pcDe, pcPara); },
    [](const char* pcCaminho) { return unlink(pcCaminho); },
    [](const char* pcCaminho, unsigned iPermissoes) { return mkdir(pcCaminho, static_cast<mode_t>(iPermissoes)); },
    [](const char* pcCaminho) { return faccessat(AT_FDCWD, pcCaminho, W_OK, AT_EACCESS); },
    [](int iDescritor, int iQuando, const termios* pstTermios) { return tcsetattr(iDescritor, iQuando, pstTermios); },
};

}  // namespace

namespace detalhe {
ChamadasSistema& ChamadasEmUso() {
  // Copied on the first call, so the table is ready even for static initialisers of other files.
  static ChamadasSistema stChamadas = ORIGINAIS;
  return stChamadas;
}
}  // namespace detalhe

const ChamadasSistema& Chamadas() { return detalhe::ChamadasEmUso(); }

const ChamadasSistema& ChamadasOriginais() { return ORIGINAIS; }

// The whole table is overwritten without a lock, so no other thread may be making calls through it
// meanwhile.
void RestaurarChamadas() { detalhe::ChamadasEmUso() = ORIGINAIS; }

}  // namespace plataforma
