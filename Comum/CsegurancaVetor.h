// The parts of EncriptaAes that depend on the clock, apart so that they can be checked with a fixed time.
#pragma once

#include <cstdint>

namespace Cseguranca {

// Initialisation vector from a time in seconds since 1970: Marsaglia's multiply-with-carry generator
// (multipliers 36969 and 18000), one 32-bit word per four bytes, least significant byte first.
void GeraVetorInicial(std::uint32_t iSegundos, unsigned char* pucVetor);

// EncriptaAes with the given 16-byte initialisation vector.
int EncriptaAesComVetor(const unsigned char* pucVetor, int iTam, const char* pcPlano, const char* pcChave,
                        int& iTamSaida, char* pcSaida);

}  // namespace Cseguranca
