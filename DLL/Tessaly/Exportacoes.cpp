// The three names the library exports; everything else is reached through the object.
#include "DLL/Tessaly/Tessaly.h"

#include "DLL/Tessaly/CTessaly.h"

namespace {
constexpr const char* NOME_PINVEX = "Pinvex.dll";
}

TEF_EXPORTA VTessaly* TEF_CHAMADA _CreateInstance() {
  try {
    return new tessaly::CTessaly(NOME_PINVEX);
  } catch (...) {
    // Nothing is thrown across the boundary: a host that gets null has no object.
    return nullptr;
  }
}

TEF_EXPORTA void TEF_CHAMADA _DeleteInstance(VTessaly* pObjeto) { delete static_cast<tessaly::CTessaly*>(pObjeto); }

TEF_EXPORTA void TEF_CHAMADA _LiberaTexto(char* pcTexto) { delete[] pcTexto; }
