#include <time.h>

#include "plataforma/hora_local.h"
#include "plataforma/hora_local_tm.h"

namespace plataforma {

// The C runtime's 64-bit time functions answer from the system's time zone settings, summer time included.

DataHoraLocal HoraLocal(std::int64_t iSegundosUtc) {
  const __time64_t iMomento = static_cast<__time64_t>(iSegundosUtc);
  tm stTm{};
  if (_localtime64_s(&stTm, &iMomento) != 0) return DataHoraLocal{};
  return DataHoraDeTm(stTm);
}

std::int64_t SegundosUtc(const DataHoraLocal& stDataHora) {
  tm stTm = TmDeDataHora(stDataHora);
  return static_cast<std::int64_t>(_mktime64(&stTm));
}

}  // namespace plataforma
