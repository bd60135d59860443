// Between the C library's broken-down time and DataHoraLocal: the part of the local time service that
// every system's implementation shares.
#pragma once

#include <time.h>

#include "plataforma/hora_local.h"

namespace plataforma {

inline DataHoraLocal DataHoraDeTm(const tm& stTm) {
  DataHoraLocal stHora;
  stHora.iAno = stTm.tm_year + 1900;
  stHora.iMes = stTm.tm_mon + 1;
  stHora.iDia = stTm.tm_mday;
  stHora.iHora = stTm.tm_hour;
  stHora.iMinuto = stTm.tm_min;
  stHora.iSegundo = stTm.tm_sec;
  return stHora;
}

// Summer time left for the system to decide (tm_isdst -1).
inline tm TmDeDataHora(const DataHoraLocal& stDataHora) {
  tm stTm{};
  stTm.tm_year = stDataHora.iAno - 1900;
  stTm.tm_mon = stDataHora.iMes - 1;
  stTm.tm_mday = stDataHora.iDia;
  stTm.tm_hour = stDataHora.iHora;
  stTm.tm_min = stDataHora.iMinuto;
  stTm.tm_sec = stDataHora.iSegundo;
  stTm.tm_isdst = -1;
  return stTm;
}

}  // namespace plataforma
