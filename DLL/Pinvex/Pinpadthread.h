// The I/O thread of the PIN pad link and the three routines through which the caller's thread uses it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pinvex {

// Size of the notification area that PinpadWaitResponse fills.
inline constexpr std::size_t TAM_NOTIFICACAO = 32;

// Starts IO_Pinpad_Thread on the open port, unless it is already running.
void PinpadThreadStart();
// Asks the thread to end and waits until it has.
void PinpadThreadStop();
bool PinpadThreadRodando();

// True when the PIN pad acknowledged the framed record (at most three transmissions).
bool PinpadSendCommand(const std::uint8_t* pcRegistro, std::size_t iTamanho);
// True when the PIN pad confirmed the cancel with EOT (at most three CANs).
bool PinpadCancel();
// Waits up to iLimiteMs for the response to the mnemonic (three letters) and returns its status, leaving it
// in the command buffer (status at offset 3, data length at offset 6, data from offset 9). Responses to
// other mnemonics are dropped, and so are notifications unless pcNotificacao is given: then the first one
// fills its 32 characters and the result is 2. When the time runs out: 1 while a start/poll command is in
// progress, 31 otherwise. A limit of 0 looks at one queued response at most.
int PinpadWaitResponse(const char* pcMnemonico, std::uint32_t iLimiteMs, char* pcNotificacao);

}  // namespace pinvex
