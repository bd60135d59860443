// The port test: can each serial port be opened now?
#pragma once

#include <string>

namespace testador {

inline constexpr int kPrimeiraPorta = 1;
inline constexpr int kUltimaPorta = 32;

struct ResultadoPorta {
  std::string sLinha;  // "COM<n>: Ok", or "COM<n>: Erro (<code>) <system text>"; no line end
  bool bAbriu = false;
};

// Opens COM<iPorta> for this program alone, as the PIN pad library would, and closes it again at once.
ResultadoPorta TestaPorta(int iPorta);

// One line per port from COM1 to COM32, each ended by CR LF.
std::string TestaPortas();

}  // namespace testador
