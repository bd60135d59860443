// AES-128 (FIPS-197) through libgcrypt: one block at a time, and CBC with ciphertext stealing in the CS2
// order of the NIST SP 800-38A addendum. Keys are 16 bytes used as they are. Each function returns false
// only when the cipher library refuses the work.
#pragma once

#include <cstddef>

namespace Aes128 {

inline constexpr std::size_t kBloco = 16;

bool CifraBloco(const unsigned char* pucChave, const unsigned char* pucEntrada, unsigned char* pucSaida);
bool DecifraBloco(const unsigned char* pucChave, const unsigned char* pucEntrada, unsigned char* pucSaida);

// iTam of at least 16. With a partial last block the output ends with the last full cipher block
// (enciphered over the partial one) and then the first bytes of the block before it, as CS2 orders them;
// on a block boundary it is plain CBC.
bool CifraCbcCs2(const unsigned char* pucChave, const unsigned char* pucVetor, const unsigned char* pucEntrada,
                 std::size_t iTam, unsigned char* pucSaida);
bool DecifraCbcCs2(const unsigned char* pucChave, const unsigned char* pucVetor,
                   const unsigned char* pucEntrada, std::size_t iTam, unsigned char* pucSaida);

}  // namespace Aes128
