// The clock of the virtual PIN pad: microseconds of the monotonic clock (std::chrono::steady_clock), fine
// enough to pace 19200 baud, and the same clock a benchmark in the same process reads.
#pragma once

#include <cstdint>

namespace pinpadvirtual {

using InstanteUs = std::int64_t;
InstanteUs AgoraUs();

}  // namespace pinpadvirtual
