// The serial port of the PIN pad, as the link uses it. The port lives in the link state (EstadoLink):
// SerialOpen and SerialClose are called while the I/O thread is not running, the rest by the I/O thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pinvex {

// Opens "COMn" (closing a port that is open first). Parity: 0 none, 1 odd, 2 even; stop bits: 0 one,
// 1 one and a half, 2 two. Returns 0, or -1 with the port closed.
int SerialOpen(const std::string& sPorta, std::uint32_t iBaud, int iBitsDados, int iParidade, int iBitsParada);
// Closes the port if one is open.
void SerialClose();
bool SerialAberta();

// The next byte received, or nothing at once when none is waiting.
std::optional<std::uint8_t> SerialReadByte();
// Writes one control byte; traced as sent when asked and written.
bool SerialWriteByte(std::uint8_t cByte, bool bTrace);
// Writes a whole frame. One whose length is a multiple of 64 goes out as all bytes but the last, a pause
// of 100 ms, then the last byte, the way the PIN pads are fed such frames; any other in one write.
// False when any of those writes failed.
bool SerialWriteFrame(const std::uint8_t* pcQuadro, std::size_t iTamanho);

// Sleeps until a byte is waiting, iMs passed (plataforma::PortaSerial::ESPERA_SEM_LIMITE: never) or
// SerialDespertar was called. True when a byte is waiting.
bool SerialAguardarByte(std::uint32_t iMs);
// True once the PIN pad's line hung up (the PIN pad was unplugged): nothing will arrive on it.
bool SerialDesligada();
// Ends a SerialAguardarByte under way, or the next one, from any thread.
void SerialDespertar();

}  // namespace pinvex
