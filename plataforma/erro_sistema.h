// The system's own error codes and their texts.
#pragma once

#include <string>

namespace plataforma {

// Code of the last error of a system call on the calling thread.
int UltimoErroSistema();

// Sets that code (0 clears it), as a library does to report a failure through it.
void DefinirUltimoErroSistema(int iCodigo);

// The system's message text for an error code, without a line end at its close.
std::string TextoErroSistema(int iCodigo);

}  // namespace plataforma
