/*
 * Hands the function pointer and its text arguments unchanged to the shared
 * ChamarNaConvencaoUnica.
 */
#include "plataforma/chamada.h"

#include "plataforma/chamada_comum.h"

namespace plataforma {

std::int32_t ChamarExportacao(void* pFuncao, std::initializer_list<const char*> vArgumentos) {
  return ChamarNaConvencaoUnica(pFuncao, vArgumentos);
}

}  // namespace plataforma
