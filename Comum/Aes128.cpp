#include "Comum/Aes128.h"

#include "Comum/Libgcrypt.h"

#include <gcrypt.h>

namespace Aes128 {

namespace {

// One AES-128 context with its key, closed when it goes out of scope.
class Contexto {
 public:
  Contexto(int iModo, unsigned int iOpcoes, const unsigned char* pucChave) {
    if (!LibgcryptPronta()) return;
    if (gcry_cipher_open(&m_hContexto, GCRY_CIPHER_AES128, iModo, iOpcoes) != 0) {
      m_hContexto = nullptr;
      return;
    }
    m_bPronto = gcry_cipher_setkey(m_hContexto, pucChave, kBloco) == 0;
  }
  ~Contexto() {
    if (m_hContexto != nullptr) gcry_cipher_close(m_hContexto);
  }
  Contexto(const Contexto&) = delete;
  Contexto& operator=(const Contexto&) = delete;

  bool Vetor(const unsigned char* pucVetor) {
    return m_bPronto && gcry_cipher_setiv(m_hContexto, pucVetor, kBloco) == 0;
  }
  bool Cifra(const unsigned char* pucEntrada, std::size_t iTam, unsigned char* pucSaida) {
    return m_bPronto && gcry_cipher_encrypt(m_hContexto, pucSaida, iTam, pucEntrada, iTam) == 0;
  }
  bool Decifra(const unsigned char* pucEntrada, std::size_t iTam, unsigned char* pucSaida) {
    return m_bPronto && gcry_cipher_decrypt(m_hContexto, pucSaida, iTam, pucEntrada, iTam) == 0;
  }

 private:
  gcry_cipher_hd_t m_hContexto = nullptr;
  bool m_bPronto = false;
};

// libgcrypt's ciphertext stealing keeps the CS3 order, which swaps the last two blocks even when the text
// ends on a block boundary. CS2 swaps them only after a partial block, where the two orders agree; on a
// boundary it is plain CBC.
unsigned int OpcoesCs2(std::size_t iTam) { return iTam % kBloco != 0 ? static_cast<unsigned int>(GCRY_CIPHER_CBC_CTS) : 0u; }

}  // namespace

bool CifraBloco(const unsigned char* pucChave, const unsigned char* pucEntrada, unsigned char* pucSaida) {
  Contexto contexto(GCRY_CIPHER_MODE_ECB, 0, pucChave);
  return contexto.Cifra(pucEntrada, kBloco, pucSaida);
}

bool DecifraBloco(const unsigned char* pucChave, const unsigned char* pucEntrada, unsigned char* pucSaida) {
  Contexto contexto(GCRY_CIPHER_MODE_ECB, 0, pucChave);
  return contexto.Decifra(pucEntrada, kBloco, pucSaida);
}

bool CifraCbcCs2(const unsigned char* pucChave, const unsigned char* pucVetor, const unsigned char* pucEntrada,
                 std::size_t iTam, unsigned char* pucSaida) {
  if (iTam < kBloco) return false;
  Contexto contexto(GCRY_CIPHER_MODE_CBC, OpcoesCs2(iTam), pucChave);
  return contexto.Vetor(pucVetor) && contexto.Cifra(pucEntrada, iTam, pucSaida);
}

bool DecifraCbcCs2(const unsigned char* pucChave, const unsigned char* pucVetor,
                   const unsigned char* pucEntrada, std::size_t iTam, unsigned char* pucSaida) {
  if (iTam < kBloco) return false;
  Contexto contexto(GCRY_CIPHER_MODE_CBC, OpcoesCs2(iTam), pucChave);
  return contexto.Vetor(pucVetor) && contexto.Decifra(pucEntrada, iTam, pucSaida);
}

}  // namespace Aes128
