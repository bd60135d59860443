// The verb "login": logs in to the backend and keeps the cookies of its reply for the later runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "instalador/execucao.h"

namespace instalador {

inline constexpr const char* COMANDO_LOGIN = "Login";
inline constexpr const char* MENSAGEM_LOGIN_RECUSADO = "Usuario ou senha invalidos";
inline constexpr std::chrono::seconds LIMITE_LOGIN{10};

// The point-of-sale number as the body carries it: an optional sign and decimal digits, 32 bits, no blanks.
std::optional<std::int32_t> lePdv(std::string_view sTexto);

// {"cnpj":...,"pdv":...,"senha":...} in one line, with <, >, & and U+2028, U+2029 written as \u escapes.
std::string corpoLogin(std::string_view sCnpj, std::int32_t iPdv, std::string_view sSenha);

// Arguments 2 (CNPJ), 3 (password) and 4 (point-of-sale number).
Resultado login(Execucao& stExecucao);

}  // namespace instalador
