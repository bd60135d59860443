// EncriptaAes apart from its random vector, so that a block can be checked against known values.
#pragma once

#include <cstdint>

namespace Cseguranca {

// EncriptaAes with the given 16-byte initialisation vector.
int EncriptaAesComVetor(const unsigned char* pucVetor, int iTam, const char* pcPlano, const char* pcChave,
                        int& iTamSaida, char* pcSaida);

}  // namespace Cseguranca
