#include "plataforma/erro_sistema.h"

#include <cerrno>
#include <cstring>

namespace plataforma {

int UltimoErroSistema() { return errno; }

void DefinirUltimoErroSistema(int iCodigo) { errno = iCodigo; }

std::string TextoErroSistema(int iCodigo) {
  char acTexto[256] = {};
  // The GNU strerror_r may return a static text instead of filling the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return strerror_r(iCodigo, acTexto, sizeof acTexto);
#else
  if (strerror_r(iCodigo, acTexto, sizeof acTexto) != 0) return "erro " + std::to_string(iCodigo);
  return acTexto;
#endif
}

}  // namespace plataforma
