/*
 * Plays the host's end of the serial line for the tests and builds the frames they send and
 * expect. Bytes from the port pass through Receber into m_sPendente, and the reading methods take
 * from there, so what one call reads in excess waits for the next. Failures to open or to write in
 * full throw; a read that runs out of time returns what its caller can compare, short or empty.
 */
#include "host_cru.h"

#include <stdexcept>

#include "plataforma/erro_sistema.h"
#include "plataforma/relogio.h"

namespace testes {

HostCru::HostCru(const std::string& sCaminho) {
  int iErro = 0;
  m_pPorta = plataforma::PortaSerial::Abrir(sCaminho, {}, iErro);
  if (!m_pPorta) throw std::runtime_error("abrir " + sCaminho + ": " + plataforma::TextoErroSistema(iErro));
}

void HostCru::Enviar(const std::string& sBytes) {
  const auto iEscritos = m_pPorta->Escrever(reinterpret_cast<const std::uint8_t*>(sBytes.data()), sBytes.size());
  if (iEscritos != static_cast<long>(sBytes.size())) throw std::runtime_error("escrita incompleta no host");
}

bool HostCru::Receber(std::uint32_t iLimiteMs) {
  if (!m_pPorta->AguardarLeitura(iLimiteMs)) return false;
  std::uint8_t acBytes[1024];
  const long iLidos = m_pPorta->Ler(acBytes, sizeof acBytes);
  if (iLidos <= 0) return false;
  m_sPendente.append(reinterpret_cast<const char*>(acBytes), static_cast<std::size_t>(iLidos));
  return true;
}

std::string HostCru::Ler(std::size_t iQuantos, std::uint32_t iLimiteMs) {
  const std::uint32_t iInicio = plataforma::TickMs();
  while (m_sPendente.size() < iQuantos) {
    const std::uint32_t iPassou = plataforma::TickMs() - iInicio;
    if (iPassou >= iLimiteMs) break;
    Receber(iLimiteMs - iPassou);
  }
  const std::string sLido = m_sPendente.substr(0, iQuantos);
  m_sPendente.erase(0, sLido.size());
  return sLido;
}

std::string HostCru::LerAteQuadro(std::uint32_t iLimiteMs) {
  const std::uint32_t iInicio = plataforma::TickMs();
  for (;;) {
    const std::size_t iSyn = m_sPendente.find('\x16');
    if (iSyn != std::string::npos) {
      const std::size_t iEtb = m_sPendente.find('\x17', iSyn);
      // Two check bytes follow the ETB. For ACK plus the OPN000000 frame the ETB sits at index 11,
      // so 14 bytes are needed. The check is not verified, which lets tests receive corrupted
      // frames, and bytes ahead of the SYN are returned too.
      if (iEtb != std::string::npos && m_sPendente.size() >= iEtb + 3) {
        const std::string sLido = m_sPendente.substr(0, iEtb + 3);
        m_sPendente.erase(0, iEtb + 3);
        return sLido;
      }
    }
    const std::uint32_t iPassou = plataforma::TickMs() - iInicio;
    if (iPassou >= iLimiteMs) return {};
    Receber(iLimiteMs - iPassou);
  }
}

std::string HostCru::LerAteSilencio(std::uint32_t iQuietoMs) {
  // The quiet time starts over with each arrival.
  while (Receber(iQuietoMs)) {
  }
  std::string sLido;
  sLido.swap(m_sPendente);
  return sLido;
}

std::string HostCru::LerDisponivel(std::uint32_t iLimiteMs) {
  if (m_sPendente.empty()) Receber(iLimiteMs);
  std::string sLido;
  sLido.swap(m_sPendente);
  return sLido;
}

// CRC-16 with polynomial 0x1021, starting at zero, highest bit first. It covers payload and ETB
// but not the SYN, and goes out high byte first.
std::string Quadro(const std::string& sPayload) {
  const std::string sCoberto = sPayload + '\x17';
  std::uint16_t iCrc = 0;
  for (unsigned char c : sCoberto) {
    for (int iBit = 7; iBit >= 0; --iBit) {
      const bool bTopo = ((iCrc >> 15) & 1) != ((c >> iBit) & 1);
      iCrc = static_cast<std::uint16_t>(iCrc << 1);
      if (bTopo) iCrc ^= 0x1021;
    }
  }
  return '\x16' + sCoberto + static_cast<char>(iCrc >> 8) + static_cast<char>(iCrc & 0xFF);
}

}  // namespace testes
