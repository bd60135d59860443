#include "DLL/Pinvex/Enquadramento.h"

#include <cstring>

namespace pinvex {

namespace {
constexpr std::uint16_t POLINOMIO_CRC = 0x1021;
constexpr int AGUARDANDO_ETB = -2;
constexpr int SEM_DESCARTE = -1;
}  // namespace

std::uint16_t PinpadCrc16(const std::uint8_t* pcDados, std::size_t iTamanho) {
  std::uint16_t iCrc = 0;
  for (std::size_t i = 0; i < iTamanho; ++i) {
    std::uint16_t iTrabalho = static_cast<std::uint16_t>(pcDados[i] << 8);
    for (int iBit = 0; iBit < 8; ++iBit) {
      if ((iCrc ^ iTrabalho) & 0x8000)
        iCrc = static_cast<std::uint16_t>((iCrc << 1) ^ POLINOMIO_CRC);
      else
        iCrc = static_cast<std::uint16_t>(iCrc << 1);
      iTrabalho = static_cast<std::uint16_t>(iTrabalho << 1);
    }
  }
  return iCrc;
}

std::size_t EnquadrarRegistro(std::uint8_t* pcBuffer, std::size_t iTamRegistro) {
  pcBuffer[iTamRegistro] = ETB;
  const std::uint16_t iCrc = PinpadCrc16(pcBuffer, iTamRegistro + 1);
  pcBuffer[iTamRegistro + 1] = static_cast<std::uint8_t>(iCrc >> 8);
  pcBuffer[iTamRegistro + 2] = static_cast<std::uint8_t>(iCrc & 0xFF);
  std::memmove(pcBuffer + 1, pcBuffer, iTamRegistro + 3);
  pcBuffer[0] = SYN;
  return iTamRegistro + TAM_MOLDURA;
}

void MontagemQuadro::Recomecar() {
  m_iPosicao = 0;
  m_iDescarteAposEtb = SEM_DESCARTE;
}

MontagemQuadro::Resultado MontagemQuadro::Descartar(std::uint8_t cByte) {
  // The end of an over-long frame is found as the assembly would find it: the first ETB and two more bytes.
  if (m_iDescarteAposEtb >= 0) {
    if (++m_iDescarteAposEtb == 2) Recomecar();
  } else if (cByte == ETB) {
    m_iDescarteAposEtb = 0;
  }
  return Resultado::Incompleto;
}

MontagemQuadro::Resultado MontagemQuadro::Receber(std::uint8_t cByte, std::uint32_t iTickMs) {
  if (iTickMs - m_iTickUltimoByte > PAUSA_MAXIMA_MS) Recomecar();
  m_iTickUltimoByte = iTickMs;

  if (m_iDescarteAposEtb != SEM_DESCARTE) return Descartar(cByte);
  if (m_iPosicao == 0 && cByte != SYN) return Resultado::Incompleto;
  if (m_iPosicao == TAM_BUFFER_QUADRO) {
    // Nothing is written past the buffer: the frame is dropped whole, without a NAK that would only make
    // the PIN pad send it again.
    // An ETB among the last two bytes stored already began the frame's end.
    if (m_acBuffer[TAM_BUFFER_QUADRO - 2] == ETB)
      m_iDescarteAposEtb = 1;
    else if (m_acBuffer[TAM_BUFFER_QUADRO - 1] == ETB)
      m_iDescarteAposEtb = 0;
    else
      m_iDescarteAposEtb = AGUARDANDO_ETB;
    return Descartar(cByte);
  }
  m_acBuffer[m_iPosicao++] = cByte;
  if (m_iPosicao < TAM_MOLDURA || m_acBuffer[m_iPosicao - 3] != ETB) return Resultado::Incompleto;

  const std::size_t iTamCoberto = m_iPosicao - 3;  // payload and ETB, after the SYN
  const std::uint16_t iCalculado = PinpadCrc16(m_acBuffer + 1, iTamCoberto);
  const std::uint16_t iRecebido =
      static_cast<std::uint16_t>((m_acBuffer[m_iPosicao - 2] << 8) | m_acBuffer[m_iPosicao - 1]);
  m_iTamPayload = iTamCoberto - 1;
  Recomecar();
  return iCalculado == iRecebido ? Resultado::QuadroBom : Resultado::QuadroRuim;
}

}  // namespace pinvex
