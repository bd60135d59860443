// What the PIN pad answers by itself when the scenario says nothing: status 0 with plausible data, and
// the table store that "TLI", "TLR", "TLE" and "GTS" work on.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace pinpadvirtual {

struct RespostaAparelho {
  int iStatus = 0;
  std::string sDados;
};

class Aparelho {
 public:
  // Whether the PIN pad knows the mnemonic at all (others get "ERR010").
  static bool Conhece(std::string_view sMnemonico);

  // The answer to a known command whose record parsed into these blocks.
  RespostaAparelho Responder(const std::string& sMnemonico, const std::vector<std::string>& vsBlocos);

  const std::map<int, TabelasRede>& Tabelas() const { return m_mTabelas; }

 private:
  RespostaAparelho ResponderGin(const std::vector<std::string>& vsBlocos) const;
  RespostaAparelho IniciarCarga(const std::vector<std::string>& vsBlocos);
  RespostaAparelho ReceberRegistros(const std::vector<std::string>& vsBlocos);
  RespostaAparelho EncerrarCarga();
  RespostaAparelho ResponderTimestamp(const std::vector<std::string>& vsBlocos) const;

  struct Carga {
    int iRede = 0;
    TabelasRede stTabelas;
    bool bRecebeuRegistro = false;
  };
  std::map<int, TabelasRede> m_mTabelas;
  std::optional<Carga> m_carga;  // a load begun by "TLI" and not yet ended by "TLE"
};

}  // namespace pinpadvirtual
