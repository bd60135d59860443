/*
 * Reads the steady clock in whole microseconds, unaffected by wall clock changes.
 */
#include "ferramentas/PinpadVirtual/instante.h"

#include <chrono>

namespace pinpadvirtual {

InstanteUs AgoraUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace pinpadvirtual
