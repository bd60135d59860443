#include "ferramentas/PinpadVirtual/fila_saida.h"

#include <algorithm>

namespace pinpadvirtual {

namespace {

constexpr std::uint32_t kBytesPorSegundo = 1920;  // 19200 baud, ten bits a byte
// With the wire timing, bytes are handed over in chunks of about this many, not one wake-up per byte.
constexpr std::size_t kBytesPorTrecho = 8;

// Ticks wrap: order them by their signed difference.
bool Antes(std::uint32_t iA, std::uint32_t iB) { return static_cast<std::int32_t>(iA - iB) < 0; }

// How many bytes have begun on the wire iPassouMs after the first one did.
std::size_t BytesNoFio(std::uint32_t iPassouMs) {
  return static_cast<std::size_t>(iPassouMs) * kBytesPorSegundo / 1000 + 1;
}

}  // namespace

std::uint32_t FilaDeSaida::DuracaoMs(std::size_t iBytes) {
  return static_cast<std::uint32_t>((iBytes * 1000 + kBytesPorSegundo - 1) / kBytesPorSegundo);
}

void FilaDeSaida::Inserir(Saida stSaida) {
  auto it = m_dqItens.begin();
  while (it != m_dqItens.end() && (it->iEnviados > 0 || !Antes(stSaida.iQuandoMs, it->stSaida.iQuandoMs))) ++it;
  m_dqItens.insert(it, Item{std::move(stSaida)});
}

void FilaDeSaida::DescartarDoComando(std::uint64_t iComando) {
  std::erase_if(m_dqItens, [iComando](const Item& item) {
    return item.iEnviados == 0 && item.stSaida.iComando == iComando;
  });
}

void FilaDeSaida::Limpar() { m_dqItens.clear(); }

std::uint32_t FilaDeSaida::Prazo(const Item& item) const {
  if (item.iEnviados > 0 || !m_bLinhaOcupada || Antes(m_iLinhaLivreMs, item.stSaida.iQuandoMs))
    return item.stSaida.iQuandoMs;
  return m_iLinhaLivreMs;
}

bool FilaDeSaida::Escoar(std::uint32_t iAgoraMs, const Escritor& escritor) {
  // Ticks compare only within half their range: the line's time is forgotten once it is past.
  if (m_bLinhaOcupada && !Antes(iAgoraMs, m_iLinhaLivreMs)) m_bLinhaOcupada = false;
  while (!m_dqItens.empty()) {
    Item& item = m_dqItens.front();
    if (Antes(iAgoraMs, Prazo(item))) return true;
    const std::string& sBytes = item.stSaida.sBytes;
    if (item.iEnviados == 0) item.iInicioMs = iAgoraMs;
    std::size_t iPermitidos = sBytes.size();
    if (m_bTempoDeLinha) iPermitidos = std::min(iPermitidos, BytesNoFio(iAgoraMs - item.iInicioMs));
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
    if (item.iEnviados < sBytes.size()) {
      const std::size_t iProximo = std::min(sBytes.size() - 1, item.iEnviados + kBytesPorTrecho - 1);
      item.stSaida.iQuandoMs = item.iInicioMs + DuracaoMs(iProximo);
      continue;
    }
    if (m_bTempoDeLinha) {
      m_iLinhaLivreMs = item.iInicioMs + DuracaoMs(sBytes.size());
      m_bLinhaOcupada = true;
    }
    if (!item.stSaida.sQuadroEnviado.empty()) m_sUltimoQuadro = std::move(item.stSaida.sQuadroEnviado);
    m_dqItens.pop_front();
  }
  return true;
}

int FilaDeSaida::Espera(std::uint32_t iAgoraMs) const {
  if (m_dqItens.empty() && !m_bLinhaOcupada) return -1;
  // With nothing to send, wake once more when the line is through, to forget its time.
  const std::uint32_t iPrazo = m_dqItens.empty() ? m_iLinhaLivreMs : Prazo(m_dqItens.front());
  if (!Antes(iAgoraMs, iPrazo)) return 0;
  return static_cast<int>(iPrazo - iAgoraMs);
}

}  // namespace pinpadvirtual
