#include "ferramentas/PinpadVirtual/aparelho.h"

#include <array>
#include <string>

#include "ferramentas/PinpadVirtual/cartao.h"
#include "ferramentas/PinpadVirtual/protocolo.h"
#include "ferramentas/PinpadVirtual/texto.h"

namespace pinpadvirtual {

namespace {

// Every command the host side sends: the blocking ones, then those whose answers take a person's time.
constexpr std::array<std::string_view, 22> kComandos = {
    "OPN", "CLO", "DSP", "DEX", "GIN", "ENB", "GDU", "CNG", "DWK", "CHP", "TLI",
    "TLR", "TLE", "GTS", "FNC", "GKY", "GPN", "GCR", "RMC", "GOC", "CKE", "GEN",
};

// General information record of this PIN pad ("GIN" with "00"): maker (20), model (19), contactless (1),
// firmware version (20), version of the command set (4), application version (16), serial number (20).
constexpr std::string_view kFabricante = "VIRTUAL PINPAD      ";
constexpr std::string_view kModelo = "PPV-100            ";
constexpr std::string_view kSemContato = "C";
constexpr std::string_view kVersaoFirmware = "1.0.0               ";
constexpr std::string_view kVersaoComandos = "1.08";
constexpr std::string_view kVersaoAplicacao = "PPV 1.0.0       ";
constexpr std::string_view kNumeroSerie = "PPV00000000000000001";
constexpr std::string_view kGinGeral = "00";
// "GIN" for one acquirer network: the network's application name (16) and its version (4).
constexpr std::string_view kNomeAplicacaoRede = "REDE VIRTUAL ";
constexpr std::string_view kVersaoAplicacaoRede = "1.00";

constexpr std::string_view kTimestampVazio = "0000000000";

// Card reading input: network (2), application type (2), amount (12), date (6), time (6), the table
// timestamp (10), then a count of entries (2 digits at 38) of network and table index (4 each).
constexpr std::size_t kPosTipoAplicacao = 2;
constexpr std::size_t kPosTimestampLeitura = 28;
constexpr std::size_t kPosQtdEntradasLeitura = 38;
constexpr std::size_t kTamEntradaLeitura = 4;

// The one block of data a command carries; "" for the mnemonic alone or a "000" block.
std::string_view BlocoUnico(const std::vector<std::string>& vsBlocos) {
  return vsBlocos.empty() ? std::string_view() : std::string_view(vsBlocos.front());
}

RespostaAparelho Erro(int iStatus) { return {iStatus, {}, false}; }

}  // namespace

bool Aparelho::Conhece(std::string_view sMnemonico) {
  for (std::string_view sComando : kComandos)
    if (sComando == sMnemonico) return true;
  return false;
}

Aparelho::Aparelho() : m_sTimestampTabelas(kTimestampVazio) {}

RespostaAparelho Aparelho::Responder(const std::string& sMnemonico, const std::vector<std::string>& vsBlocos,
                                     const Pessoa& pessoa) {
  if (sMnemonico == "GIN") return ResponderGin(vsBlocos);
  if (sMnemonico == "TLI") return IniciarCarga(vsBlocos);
  if (sMnemonico == "TLR") return ReceberRegistros(vsBlocos);
  if (sMnemonico == "TLE") return EncerrarCarga();
  if (sMnemonico == "GTS") return ResponderTimestamp(vsBlocos);
  if (sMnemonico == "GCR") return LerCartao(vsBlocos, pessoa);
  if (sMnemonico == "GKY") return ResponderTecla(pessoa);
  if (sMnemonico == "GPN") return ResponderSenha(vsBlocos, pessoa);
  if (sMnemonico == "GOC") return ResponderChip(vsBlocos, pessoa);
  if (sMnemonico == "FNC") return ResponderFimChip(vsBlocos, pessoa);
  if (sMnemonico == "CKE") return ResponderEvento(vsBlocos, pessoa);
  if (sMnemonico == "GEN") return ResponderGenerico(vsBlocos);
  if (sMnemonico == "ENB") return ResponderCifra(vsBlocos);
  if (sMnemonico == "GDU") return ResponderDukpt(vsBlocos, pessoa);
  if (sMnemonico == "DWK") return ResponderChaveTrabalho(vsBlocos);
  if (sMnemonico == "CHP") return ResponderChipDireto(vsBlocos);
  return {kStatusOk, {}, false};
}

// "GCR" with the reading's input, or alone to resume the reading that stopped on out-of-date tables.
// A reading that carries another version of the tables than the one held stops with 20 before the card
// is asked for; a contactless card is read whatever the tables.
RespostaAparelho Aparelho::LerCartao(const std::vector<std::string>& vsBlocos, const Pessoa& pessoa) {
  const std::string_view sBloco = BlocoUnico(vsBlocos);
  std::string sEntrada;
  if (sBloco.empty()) {
    if (!m_sLeituraSuspensa) return Recusa(kStatusChamadaInvalida);
    sEntrada = *m_sLeituraSuspensa;
  } else {
    if (vsBlocos.size() != 1 || sBloco.size() < kPosQtdEntradasLeitura + 2 ||
        !SoDigitos(sBloco.substr(kPosQtdEntradasLeitura, 2)))
      return Recusa(kStatusParametroInvalido);
    const std::size_t iEntradas = static_cast<std::size_t>(std::stoi(std::string(sBloco.substr(kPosQtdEntradasLeitura, 2))));
    if (sBloco.size() != kPosQtdEntradasLeitura + 2 + kTamEntradaLeitura * iEntradas)
      return Recusa(kStatusParametroInvalido);
    sEntrada = sBloco;
    m_sLeituraSuspensa.reset();
  }
  const Cartao stCartao = CartaoApresentado(pessoa);
  if (!SemContato(stCartao.eTipo) && sEntrada.substr(kPosTimestampLeitura, kTamTimestamp) != m_sTimestampTabelas) {
    m_sLeituraSuspensa = std::move(sEntrada);
    return Recusa(kStatusTabelasDiferentes);
  }
  m_sLeituraSuspensa.reset();
  PedidoLeitura stPedido;
  stPedido.sRede = sEntrada.substr(0, 2);
  stPedido.sTipoAplicacao = sEntrada.substr(kPosTipoAplicacao, 2);
  stPedido.sPrimeiraEntrada = sEntrada.substr(kPosQtdEntradasLeitura + 2, kTamEntradaLeitura);
  return {kStatusOk, MontarLeituraCartao(stCartao, stPedido), false};
}

RespostaAparelho Aparelho::ResponderGin(const std::vector<std::string>& vsBlocos) const {
  const std::string_view sEntrada = BlocoUnico(vsBlocos);
  if (sEntrada.size() != 2 || !SoDigitos(sEntrada)) return Erro(kStatusParametroInvalido);
  std::string sDados;
  if (sEntrada == kGinGeral) {
    for (std::string_view sCampo : {kFabricante, kModelo, kSemContato, kVersaoFirmware, kVersaoComandos,
                                    kVersaoAplicacao, kNumeroSerie})
      sDados += sCampo;
  } else {
    sDados = std::string(kNomeAplicacaoRede) + std::string(sEntrada) + " " + std::string(kVersaoAplicacaoRede);
  }
  return {kStatusOk, sDados, false};
}

// "TLI": network index (2) and timestamp (10). A device tells whether it already holds that version
// (0) or not (20); either way the load begins.
RespostaAparelho Aparelho::IniciarCarga(const std::vector<std::string>& vsBlocos) {
  const std::string_view sEntrada = BlocoUnico(vsBlocos);
  if (sEntrada.size() != 2 + kTamTimestamp || !SoDigitos(sEntrada.substr(0, 2))) return Erro(kStatusParametroInvalido);
  Carga carga;
  carga.iRede = std::stoi(std::string(sEntrada.substr(0, 2)));
  carga.stTabelas.sTimestamp = std::string(sEntrada.substr(2));
  const auto it = m_mTabelas.find(carga.iRede);
  const bool bMesmaVersao = it != m_mTabelas.end() && it->second.sTimestamp == carga.stTabelas.sTimestamp;
  m_carga = std::move(carga);
  return Erro(bMesmaVersao ? kStatusOk : kStatusTabelasDiferentes);
}

// "TLR": a two-digit count, then that many records, each led by its own length of three digits (which
// counts those digits too).
RespostaAparelho Aparelho::ReceberRegistros(const std::vector<std::string>& vsBlocos) {
  if (!m_carga) return Erro(kStatusChamadaInvalida);
  std::string_view sEntrada = BlocoUnico(vsBlocos);
  if (sEntrada.size() < 2 || !SoDigitos(sEntrada.substr(0, 2))) return Erro(kStatusParametroInvalido);
  const int iQuantos = std::stoi(std::string(sEntrada.substr(0, 2)));
  sEntrada.remove_prefix(2);
  std::vector<std::string> vsRegistros;
  for (int i = 0; i < iQuantos; ++i) {
    if (sEntrada.size() < 3 || !SoDigitos(sEntrada.substr(0, 3))) return Erro(kStatusParametroInvalido);
    const std::size_t iTam = static_cast<std::size_t>(std::stoi(std::string(sEntrada.substr(0, 3))));
    if (iTam < 3 || iTam > sEntrada.size()) return Erro(kStatusParametroInvalido);
    vsRegistros.emplace_back(sEntrada.substr(0, iTam));
    sEntrada.remove_prefix(iTam);
  }
  if (!sEntrada.empty()) return Erro(kStatusParametroInvalido);
  auto& vsCarregados = m_carga->stTabelas.vsRegistros;
  vsCarregados.insert(vsCarregados.end(), vsRegistros.begin(), vsRegistros.end());
  m_carga->bRecebeuRegistro = true;
  return {kStatusOk, {}, false};
}

// "TLE": the load replaces the network's tables; a load with no records removes them.
RespostaAparelho Aparelho::EncerrarCarga() {
  if (!m_carga) return Erro(kStatusChamadaInvalida);
  m_sTimestampTabelas = m_carga->stTabelas.sTimestamp;
  if (m_carga->bRecebeuRegistro)
    m_mTabelas[m_carga->iRede] = std::move(m_carga->stTabelas);
  else
    m_mTabelas.erase(m_carga->iRede);
  m_carga.reset();
  return {kStatusOk, {}, false};
}

RespostaAparelho Aparelho::ResponderTimestamp(const std::vector<std::string>& vsBlocos) const {
  const std::string_view sEntrada = BlocoUnico(vsBlocos);
  if (sEntrada.size() != 2 || !SoDigitos(sEntrada)) return Erro(kStatusParametroInvalido);
  const auto it = m_mTabelas.find(std::stoi(std::string(sEntrada)));
  return {kStatusOk, it == m_mTabelas.end() ? std::string(kTimestampVazio) : it->second.sTimestamp, false};
}

}  // namespace pinpadvirtual
