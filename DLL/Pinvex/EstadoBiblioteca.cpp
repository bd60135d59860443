/*
 * Keeps the exports' shared state in one object, created on first use.
 */
#include "DLL/Pinvex/EstadoBiblioteca.h"

namespace pinvex {

EstadoBiblioteca& Biblioteca() {
  static EstadoBiblioteca stEstado;
  return stEstado;
}

}  // namespace pinvex
