// The frame of the PIN pad link: check value, framing of a command record, and the assembly of the frames
// that arrive one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pinvex {

// Single-byte controls of the link.
inline constexpr std::uint8_t EOT = 0x04;
inline constexpr std::uint8_t ACK = 0x06;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::uint8_t SYN = 0x16;
inline constexpr std::uint8_t ETB = 0x17;
inline constexpr std::uint8_t CAN = 0x18;

// Size of the transmit buffer and of the receive assembly buffer.
inline constexpr std::size_t TAM_BUFFER_QUADRO = 10240;
// What a frame adds to its payload: SYN in front, ETB and the two bytes of the check value behind.
inline constexpr std::size_t TAM_MOLDURA = 4;
// Longest record that can be framed in place in a buffer of TAM_BUFFER_QUADRO bytes.
inline constexpr std::size_t TAM_MAX_REGISTRO = TAM_BUFFER_QUADRO - TAM_MOLDURA;

// CRC-16 of the link: polynomial 0x1021, initial value 0, most significant bit first, no final
// exclusive-or (the XMODEM form).
std::uint16_t PinpadCrc16(const std::uint8_t* pcDados, std::size_t iTamanho);

// Turns the iTamRegistro bytes at the start of pcBuffer into a frame, in place: SYN, the record, ETB, the
// check value high byte first. pcBuffer must hold iTamRegistro + TAM_MOLDURA bytes. Returns the frame's size.
std::size_t EnquadrarRegistro(std::uint8_t* pcBuffer, std::size_t iTamRegistro);

// Assembles the frames that the PIN pad sends, one byte at a time. Owned by the I/O thread.
class MontagemQuadro {
 public:
  enum class Resultado {
    Incompleto,  // the byte was taken (or dropped); no frame ends here
    QuadroBom,   // a frame ended and its check value matched: Payload() holds it
    QuadroRuim,  // a frame ended with a wrong check value: the PIN pad must repeat it
  };

  // A part of a frame is thrown away when the line goes quiet for longer than this.
  static constexpr std::uint32_t PAUSA_MAXIMA_MS = 1000;

  // Takes the byte received at the tick iTickMs.
  Resultado Receber(std::uint8_t cByte, std::uint32_t iTickMs);

  // The payload of the frame that Receber has just reported good; valid until the next Receber.
  const std::uint8_t* Payload() const { return m_acBuffer + 1; }
  std::size_t TamPayload() const { return m_iTamPayload; }

 private:
  void Recomecar();
  Resultado Descartar(std::uint8_t cByte);

  std::uint8_t m_acBuffer[TAM_BUFFER_QUADRO];
  std::size_t m_iPosicao = 0;
  std::size_t m_iTamPayload = 0;
  std::uint32_t m_iTickUltimoByte = 0;
  // A frame too long for the buffer is skipped to its end instead of being stored: -1 while not skipping,
  // otherwise the bytes seen since its ETB (-2 before the ETB).
  int m_iDescarteAposEtb = -1;
};

}  // namespace pinvex
