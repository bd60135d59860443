/*
 * Gives the clock, sleep, processor time and process and thread numbers straight from the system,
 * with no state of its own.
 */
#include "plataforma/relogio.h"

#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace plataforma {

std::uint32_t TickMs() {
  timespec stAgora{};
  clock_gettime(CLOCK_MONOTONIC, &stAgora);
  const std::uint64_t iMs = static_cast<std::uint64_t>(stAgora.tv_sec) * 1000u +
                            static_cast<std::uint64_t>(stAgora.tv_nsec) / 1000000u;
  // The cut to 32 bits wraps to 0 after about 49.7 days; unsigned subtraction of two ticks still
  // gives the right interval across one wrap.
  return static_cast<std::uint32_t>(iMs);
}

void Dormir(std::uint32_t iMs) {
  // 1500 ms becomes 1 s and 500000000 ns. When a signal interrupts, nanosleep stores the remainder
  // in stFalta, so the loop sleeps only what is left.
  timespec stFalta{static_cast<time_t>(iMs / 1000), static_cast<long>(iMs % 1000) * 1000000L};
  while (nanosleep(&stFalta, &stFalta) == -1 && errno == EINTR) {
  }
}

std::uint64_t TempoDeProcessadorUs() {
  timespec stTempo{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &stTempo);
  return static_cast<std::uint64_t>(stTempo.tv_sec) * 1000000u + static_cast<std::uint64_t>(stTempo.tv_nsec) / 1000u;
}

std::uint32_t IdProcesso() { return static_cast<std::uint32_t>(getpid()); }

bool ProcessoExiste(std::uint32_t iId) {
  // Signal 0 only checks: a process of another user is refused with EPERM, but it is there.
  return kill(static_cast<pid_t>(iId), 0) == 0 || errno == EPERM;
}

std::uint32_t IdThread() { return static_cast<std::uint32_t>(syscall(SYS_gettid)); }

}  // namespace plataforma
