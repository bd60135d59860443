#include "plataforma/hora_local.h"

#include <time.h>

namespace plataforma {

// The C runtime's 64-bit time functions answer from the system's time zone settings, summer time included.

DataHoraLocal HoraLocal(std::int64_t iSegundosUtc) {
  const __time64_t iMomento = static_cast<__time64_t>(iSegundosUtc);
  tm stTm{};
  DataHoraLocal stHora;
  if (_localtime64_s(&stTm, &iMomento) != 0) return stHora;
  stHora.iAno = stTm.tm_year + 1900;
  stHora.iMes = stTm.tm_mon + 1;
  stHora.iDia = stTm.tm_mday;
  stHora.iHora = stTm.tm_hour;
  stHora.iMinuto = stTm.tm_min;
  stHora.iSegundo = stTm.tm_sec;
  return stHora;
}

std::int64_t SegundosUtc(const DataHoraLocal& stDataHora) {
  tm stTm{};
  stTm.tm_year = stDataHora.iAno - 1900;
  stTm.tm_mon = stDataHora.iMes - 1;
  stTm.tm_mday = stDataHora.iDia;
  stTm.tm_hour = stDataHora.iHora;
  stTm.tm_min = stDataHora.iMinuto;
  stTm.tm_sec = stDataHora.iSegundo;
  stTm.tm_isdst = -1;
  return static_cast<std::int64_t>(_mktime64(&stTm));
}

}  // namespace plataforma
