// What the benchmarks of Pinvex share: the library loaded by name as a host loads it, the virtual PIN pad
// on a port (ferramentas/PinpadVirtual/pinpad_na_porta.h), and the wire arithmetic of 19200 baud.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "ferramentas/PinpadVirtual/pinpad_na_porta.h"
#include "ferramentas/PinvexCarregada/pinvex_carregada.h"

namespace benchpinvex {

using pinpadvirtual::PinpadNaPorta;

// The library's functions, loaded once for the whole benchmark program.
inline const pinvexcarregada::FuncoesPinvex& Pinvex() {
  static const std::unique_ptr<pinvexcarregada::PinvexCarregada> pCarregada = [] {
    std::string sErro;
    auto p = pinvexcarregada::PinvexCarregada::Carregar(sErro);
    if (!p) throw std::runtime_error(sErro);
    return p;
  }();
  return pCarregada->pp;
}

// Time that n bytes take on the wire at 19200 baud, 10 bits per byte (start, 8 data, stop), in ms.
inline double TempoDeFioMs(std::size_t iBytes) { return static_cast<double>(iBytes) * 10.0 * 1000.0 / 19200.0; }

// Size on the wire of the frame of a payload: SYN, payload, ETB, two check bytes.
inline std::size_t TamQuadro(std::size_t iPayload) { return iPayload + 4; }

}  // namespace benchpinvex
