#include "ferramentas/PinpadVirtual/fila_saida.h"

#include <algorithm>
#include <chrono>

namespace pinpadvirtual {

namespace {

constexpr InstanteUs kBytesPorSegundo = 1920;  // 19200 baud, ten bits a byte
// With the wire timing, bytes are handed over in chunks of about this many, not one wake-up per byte.
constexpr std::size_t kBytesPorTrecho = 8;

// How many bytes have wholly crossed the wire iPassouUs after the first one began.
std::size_t BytesAtravessados(InstanteUs iPassouUs) {
  return static_cast<std::size_t>(iPassouUs * kBytesPorSegundo / 1000000);
}

}  // namespace

InstanteUs FilaDeSaida::DuracaoUs(std::size_t iBytes) {
  return (static_cast<InstanteUs>(iBytes) * 1000000 + kBytesPorSegundo - 1) / kBytesPorSegundo;
}

void FilaDeSaida::Inserir(Saida stSaida) {
  auto it = m_dqItens.begin();
  while (it != m_dqItens.end() && (it->bComecou || stSaida.iQuandoUs >= it->stSaida.iQuandoUs)) ++it;
  m_dqItens.insert(it, Item{std::move(stSaida)});
}

void FilaDeSaida::DescartarDoComando(std::uint64_t iComando) {
  std::erase_if(m_dqItens, [iComando](const Item& item) {
    return !item.bComecou && item.stSaida.iComando == iComando;
  });
}

void FilaDeSaida::Limpar() { m_dqItens.clear(); }

// When the item (or, once begun, its next chunk) is due.
InstanteUs FilaDeSaida::Prazo(const Item& item) const {
  if (!item.bComecou) {
    return m_bTempoDeLinha ? std::max(item.stSaida.iQuandoUs, m_iLinhaLivreUs) : item.stSaida.iQuandoUs;
  }
  const std::size_t iUltimoDoTrecho = std::min(item.stSaida.sBytes.size(), item.iEnviados + kBytesPorTrecho);
  return item.iInicioUs + DuracaoUs(iUltimoDoTrecho);
}

bool FilaDeSaida::Escoar(InstanteUs iAgoraUs, const Escritor& escritor) {
  while (!m_dqItens.empty()) {
    Item& item = m_dqItens.front();
    const std::string& sBytes = item.stSaida.sBytes;
    if (!item.bComecou) {
      const InstanteUs iInicio = Prazo(item);
      if (iAgoraUs < iInicio) return true;
      item.iInicioUs = iInicio;
      item.bComecou = true;
    }
    std::size_t iPermitidos = sBytes.size();
    if (m_bTempoDeLinha) iPermitidos = std::min(iPermitidos, BytesAtravessados(iAgoraUs - item.iInicioUs));
    if (iPermitidos > item.iEnviados) {
      const long iTomou = escritor(sBytes.data() + item.iEnviados, iPermitidos - item.iEnviados);
      if (iTomou < 0) {
        // The line is gone: what was on its way is lost, as on a cut cable.
        m_dqItens.pop_front();
        continue;
      }
      item.iEnviados += static_cast<std::size_t>(iTomou);
      if (item.iEnviados < iPermitidos) return false;
    }
    if (item.iEnviados < sBytes.size()) return true;
    if (m_bTempoDeLinha) m_iLinhaLivreUs = item.iInicioUs + DuracaoUs(sBytes.size());
    m_iUltimaEntregaUs = iAgoraUs;
    if (!item.stSaida.sQuadroEnviado.empty()) m_sUltimoQuadro = std::move(item.stSaida.sQuadroEnviado);
    m_dqItens.pop_front();
  }
  return true;
}

InstanteUs FilaDeSaida::Espera(InstanteUs iAgoraUs) const {
  if (m_dqItens.empty()) return -1;
  return std::max<InstanteUs>(0, Prazo(m_dqItens.front()) - iAgoraUs);
}

}  // namespace pinpadvirtual
