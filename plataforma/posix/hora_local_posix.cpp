/*
 * Converts between UTC seconds and local time in the process's time zone; a moment that
 * localtime_r cannot convert gives a default DataHoraLocal.
 */
#include <time.h>

#include "plataforma/hora_local.h"
#include "plataforma/hora_local_tm.h"

namespace plataforma {

DataHoraLocal HoraLocal(std::int64_t iSegundosUtc) {
  const time_t iMomento = static_cast<time_t>(iSegundosUtc);
  tm stTm{};
  if (localtime_r(&iMomento, &stTm) == nullptr) return DataHoraLocal{};
  return DataHoraDeTm(stTm);
}

std::int64_t SegundosUtc(const DataHoraLocal& stDataHora) {
  tm stTm = TmDeDataHora(stDataHora);
  return static_cast<std::int64_t>(mktime(&stTm));
}

}  // namespace plataforma
