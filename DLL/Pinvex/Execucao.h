// What every export does around its command: the open and busy checks, sending a record and waiting for
// its answer, and copying the answer's data to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DLL/Pinvex/Registro.h"

namespace pinvex {

// The message of PP_Display, PP_Close and PP_StartRemoveCard: two lines of 16 characters.
inline constexpr int TAM_MENSAGEM = 32;
// 15 while closed, else 0.
int VerificarAberta();
// The busy check: 15 while closed, 10 while a start/poll command is in progress, else 0.
int VerificarLivre();
// The most characters that the answer to the mnemonic may put in its caller's area: the documented size of
// that area where it is smaller than what a response can carry (999 characters, its length's three digits).
std::size_t TamanhoMaximoSaida(std::string_view sMnemonico);
// Copies the data of the response in the command buffer to the caller's area: as many characters as the
// response's length field says, but never more than arrived nor more than TamanhoMaximoSaida of the
// mnemonic, so that a PIN pad that answers unlike its command's format cannot write past the area.
// Returns how many characters.
std::size_t CopiarDados(char* pcSaida, std::string_view sMnemonico);
// Sends the record, waits for its mnemonic and, after status 0, copies the data where there is an area.
int Executar(const MontadorRegistro& registro, std::string_view sMnemonico, std::uint32_t iLimiteMs,
             char* pcSaida);

}  // namespace pinvex
