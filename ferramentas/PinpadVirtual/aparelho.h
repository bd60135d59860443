// What the PIN pad answers by itself when the scenario says nothing: status 0 with plausible data, the
// table store that "TLI", "TLR", "TLE" and "GTS" work on, and the card reading checked against it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ferramentas/PinpadVirtual/interacao.h"
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace pinpadvirtual {

class Aparelho {
 public:
  Aparelho();

  // Whether the PIN pad knows the mnemonic at all (others get "ERR010").
  static bool Conhece(std::string_view sMnemonico);

  // The answer to a known command whose record parsed into these blocks.
  RespostaAparelho Responder(const std::string& sMnemonico, const std::vector<std::string>& vsBlocos,
                             const Pessoa& pessoa);

  const std::map<int, TabelasRede>& Tabelas() const { return m_mTabelas; }
  const std::string& TimestampTabelas() const { return m_sTimestampTabelas; }
  void DefinirTimestampTabelas(std::string sTimestamp) { m_sTimestampTabelas = std::move(sTimestamp); }
  bool LeituraSuspensa() const { return m_sLeituraSuspensa.has_value(); }

 private:
  RespostaAparelho ResponderGin(const std::vector<std::string>& vsBlocos) const;
  RespostaAparelho IniciarCarga(const std::vector<std::string>& vsBlocos);
  RespostaAparelho ReceberRegistros(const std::vector<std::string>& vsBlocos);
  RespostaAparelho EncerrarCarga();
  RespostaAparelho ResponderTimestamp(const std::vector<std::string>& vsBlocos) const;
  RespostaAparelho LerCartao(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa);

  struct Carga {
    int iRede = 0;
    TabelasRede stTabelas;
    bool bRecebeuRegistro = false;
  };
  std::map<int, TabelasRede> m_mTabelas;
  std::optional<Carga> m_carga;  // a load begun by "TLI" and not yet ended by "TLE"
  // The version of the tables as a whole: the timestamp of the last load ended, the one card readings
  // must carry.
  std::string m_sTimestampTabelas;
  std::optional<std::string> m_sLeituraSuspensa;  // the input of a card reading stopped by status 20
};

}  // namespace pinpadvirtual
