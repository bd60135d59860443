// Calendar date and time of day in the machine's time zone, as the stores' traces and file names use it.
#pragma once

#include <cstdint>

namespace plataforma {

struct DataHoraLocal {
  int iAno = 1970;  // four digits
  int iMes = 1;     // 1 to 12
  int iDia = 1;     // 1 to 31
  int iHora = 0;    // 0 to 23
  int iMinuto = 0;
  int iSegundo = 0;
};

// Local date and time of a moment given in whole seconds since 1970-01-01 00:00 UTC. Safe to call from
// several threads at once.
DataHoraLocal HoraLocal(std::int64_t iSegundosUtc);

// The moment, in seconds since 1970-01-01 00:00 UTC, of a local date and time. Fields out of their
// range are carried over (day 0 is the last day of the month before, day -29 is thirty days before day 1),
// so "the same time of day, N days ago" is stDataHora with iDia reduced by N. The system decides
// whether summer time is in force on that day.
std::int64_t SegundosUtc(const DataHoraLocal& stDataHora);

}  // namespace plataforma
