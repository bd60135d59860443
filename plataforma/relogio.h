// Clock, sleep and the numbers that identify the running process and thread.
#pragma once

#include <cstdint>

namespace plataforma {

// Milliseconds since an arbitrary start, from a monotonic clock. It is 32 bits wide and wraps after about
// 49.7 days, as the tick count of Windows does: compare two ticks only by their unsigned difference.
std::uint32_t TickMs();

// Suspends the calling thread for at least iMs milliseconds.
void Dormir(std::uint32_t iMs);

// Processor time that the whole process (all its threads) has used so far, in microseconds.
std::uint64_t TempoDeProcessadorUs();

// Identifier of the running process.
std::uint32_t IdProcesso();

// Whether a process with that identifier is running now (a number the system has since given to another
// process counts as running).
bool ProcessoExiste(std::uint32_t iId);

// Identifier of the calling thread, as the system numbers it (the same number its tools show).
std::uint32_t IdThread();

}  // namespace plataforma
