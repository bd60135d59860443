// For the implementations of chamada.h: a call where the system has a single calling convention.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>

namespace plataforma {

inline std::int32_t ChamarNaConvencaoUnica(void* pFuncao, std::initializer_list<const char*> vArgumentos) {
  using P = const char*;
  const P* a = vArgumentos.begin();
  switch (vArgumentos.size()) {
    case 0: return reinterpret_cast<std::int32_t (*)()>(pFuncao)();
    case 1: return reinterpret_cast<std::int32_t (*)(P)>(pFuncao)(a[0]);
    case 2: return reinterpret_cast<std::int32_t (*)(P, P)>(pFuncao)(a[0], a[1]);
    case 3: return reinterpret_cast<std::int32_t (*)(P, P, P)>(pFuncao)(a[0], a[1], a[2]);
    case 4: return reinterpret_cast<std::int32_t (*)(P, P, P, P)>(pFuncao)(a[0], a[1], a[2], a[3]);
    default: throw std::invalid_argument("ChamarExportacao: mais de 4 argumentos");
  }
}

}  // namespace plataforma
