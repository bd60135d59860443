// A virtual PIN pad on a pseudo-terminal, reachable as the port COM<n> through PORTAS_SERIAIS, and what
// the tests build the PIN pad's frames with.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "ferramentas/PinpadVirtual/pinpad_na_porta.h"

namespace testepinvex {

using PinpadDeTeste = pinpadvirtual::PinpadNaPorta;

// A length as the three digits of the link's records.
inline std::string Tamanho3(std::size_t iTamanho) {
  char acTamanho[4];
  std::snprintf(acTamanho, sizeof acTamanho, "%03zu", iTamanho % 1000);
  return acTamanho;
}

// Polls until the answer is no longer 1 ("still processing"), every millisecond for at most about
// iLimiteMs; the last answer.
inline int ConsultarAteMudar(const std::function<int()>& fConsulta, int iLimiteMs = 5000) {
  for (int i = 0; i < iLimiteMs; ++i) {
    if (const int iRet = fConsulta(); iRet != 1) return iRet;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 1;
}

}  // namespace testepinvex
