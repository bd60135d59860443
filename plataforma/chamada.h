// Calling a function that a library outside the system exports, when its calling convention is not
// known: the standard one of Windows (the function clears its arguments from the stack) or the C one (the
// caller does). On 32-bit Windows the stack pointer is saved before the call and put back after it, so
// either kind works; the other systems have one convention. The arguments are texts (closed by a zero
// byte), the result a 32-bit integer: the functions are called with exactly that type.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace plataforma {

// Calls pFuncao with the arguments in order (at most 4; more throw std::invalid_argument).
std::int32_t ChamarExportacao(void* pFuncao, std::initializer_list<const char*> vArgumentos);

}  // namespace plataforma
