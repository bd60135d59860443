// The library's settings, read from its ini files at each use and never written.
//
// "PinvexLocal.ini" beside the library, when that file exists, and otherwise "Pinvex.ini" in the Windows
// directory give the time limit of the chip finishing step; "Pinvex.ini" names the table source library of
// each network. A missing file, section or key gives the default; reading never fails.
#pragma once

#include <cstdint>
#include <string>

namespace pinvex {

// Seconds that PP_FinishChip waits for its answer: 1 to 60, and 15 for anything else.
int TimeoutFinishChip();
// The same in milliseconds, as the link's waits take it.
std::uint32_t LimiteFinishChipMs();

// The table source library of a network (its two-digit index), or empty when none is configured.
std::string LibsDaRede(int iRede);

// Folder of the file that holds this library's code, with its separator at the end, or empty when the
// system cannot tell. The case of the path is kept as it is.
std::string PastaDaBiblioteca();

// The time limit as read with sPastaBiblioteca standing for the library's folder (for tests).
int TimeoutFinishChip(const std::string& sPastaBiblioteca);

}  // namespace pinvex
