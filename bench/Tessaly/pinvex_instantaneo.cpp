// A Pinvex that answers at once, so that the benchmark measures what the PIN pad object adds around the
// call and nothing of the link. The card reading answers a chip card or "still processing", as told.
#include <cstring>

#include "DLL/Pinvex/Pinvex.h"

namespace {
int g_iRetornoLeitura = 0;
constexpr const char* CARTAO =
    "03" "0" "01" "01" "02" "00" "                                                                            "
    "34" "5499990000000025=30122010000000000   " "000";
constexpr const char* INFO = "VIRTUAL PINPAD      PPV-100            C1.0.0               1.08PPV 1.0.0       "
                             "PPV00000000000000001";
}  // namespace

extern "C" __attribute__((visibility("default"))) void PinvexInstantaneo_RetornoLeitura(int iRetorno) {
  g_iRetornoLeitura = iRetorno;
}

TEF_EXPORTA int TEF_CHAMADA PP_Open(const char*) { return 0; }
TEF_EXPORTA int TEF_CHAMADA PP_Close(const char*) { return 0; }
TEF_EXPORTA int TEF_CHAMADA PP_Abort() { return 0; }
TEF_EXPORTA int TEF_CHAMADA PP_Display(const char*) { return 0; }
TEF_EXPORTA int TEF_CHAMADA PP_GetInfo(const char*, char* pcSaida) {
  std::memcpy(pcSaida, INFO, std::strlen(INFO));
  return 0;
}
TEF_EXPORTA int TEF_CHAMADA PP_GetCard(char* pcSaida, int, char*) {
  if (g_iRetornoLeitura == 0) std::memcpy(pcSaida, CARTAO, std::strlen(CARTAO));
  return g_iRetornoLeitura;
}
