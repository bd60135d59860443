#include <gcrypt.h>

#include <cstring>

#include "Comum/Aes128.h"
#include "Comum/Cseguranca.h"
#include "Comum/CsegurancaVetor.h"
#include "Comum/Libgcrypt.h"

namespace Cseguranca {

namespace {

constexpr int kDigitosCabecalho = 8;

const unsigned char* Bytes(const char* pc) { return reinterpret_cast<const unsigned char*>(pc); }
unsigned char* Bytes(char* pc) { return reinterpret_cast<unsigned char*>(pc); }

// L as 8 decimal digits packed two per byte, most significant pair first.
void GravaCabecalho(int iComprimento, unsigned char* pucCabecalho) {
  for (int i = kTamanhoCabecalho - 1; i >= 0; --i) {
    const int iPar = iComprimento % 100;
    iComprimento /= 100;
    pucCabecalho[i] = static_cast<unsigned char>(((iPar / 10) << 4) | (iPar % 10));
  }
}

// A half-byte above 9 is not refused; it counts by the same weights as a digit, and the size test that
// follows still keeps the length within the block.
int LeCabecalho(const unsigned char* pucCabecalho) {
  int iComprimento = 0;
  int iPeso = 1;
  for (int i = kTamanhoCabecalho - 1; i >= 0; --i) {
    iComprimento += ((pucCabecalho[i] & 0x0F) + 10 * (pucCabecalho[i] >> 4)) * iPeso;
    iPeso *= 100;
  }
  return iComprimento;
}

int Falha(int& iTamSaida) {
  iTamSaida = 0;
  return -1;
}

}  // namespace

int EncriptaAesComVetor(const unsigned char* pucVetor, int iTam, const char* pcPlano, const char* pcChave,
                        int& iTamSaida, char* pcSaida) {
  if (iTam < 0 || iTam > kMaximoTextoPlano || pcChave == nullptr || pcSaida == nullptr ||
      (iTam > 0 && pcPlano == nullptr))
    return Falha(iTamSaida);
  const auto n = static_cast<std::size_t>(iTam);
  const unsigned char* pucChave = Bytes(pcChave);
  unsigned char* pucSaida = Bytes(pcSaida);
  unsigned char* pucCorpo = pucSaida + kTamanhoCabecalho;
  bool bCifrou;
  if (n < Aes128::kBloco) {
    // The vector's first n bytes go out as they are; its other bytes and the plain text, combined with
    // those first n bytes, fill the one enciphered block.
    unsigned char aucBloco[Aes128::kBloco];
    std::memcpy(aucBloco, pucVetor + n, Aes128::kBloco - n);
    for (std::size_t i = 0; i < n; ++i)
      aucBloco[Aes128::kBloco - n + i] = static_cast<unsigned char>(Bytes(pcPlano)[i] ^ pucVetor[i]);
    std::memcpy(pucCorpo, pucVetor, n);
    bCifrou = Aes128::CifraBloco(pucChave, aucBloco, pucCorpo + n);
  } else {
    std::memcpy(pucCorpo, pucVetor, Aes128::kBloco);
    bCifrou = Aes128::CifraCbcCs2(pucChave, pucVetor, Bytes(pcPlano), n, pucCorpo + Aes128::kBloco);
  }
  if (!bCifrou) return Falha(iTamSaida);
  GravaCabecalho(iTam + kTamanhoVetor, pucSaida);
  iTamSaida = iTam + kTamanhoCabecalho + kTamanhoVetor;
  return 1;
}

int EncriptaAes(int iTam, const char* pcPlano, const char* pcChave, int& iTamSaida, char* pcSaida) {
  // A fresh vector from the system's random source for every block: two values enciphered in the same
  // second must not share it. The reader takes the vector from the block, whatever made it.
  if (!LibgcryptPronta()) return Falha(iTamSaida);
  unsigned char aucVetor[Aes128::kBloco];
  gcry_create_nonce(aucVetor, sizeof aucVetor);
  return EncriptaAesComVetor(aucVetor, iTam, pcPlano, pcChave, iTamSaida, pcSaida);
}

int DecriptaAes(int iTam, const char* pcBloco, const char* pcChave, int& iTamSaida, char* pcSaida) {
  if (iTam < kTamanhoCabecalho || pcBloco == nullptr || pcChave == nullptr || pcSaida == nullptr)
    return Falha(iTamSaida);
  const unsigned char* pucBloco = Bytes(pcBloco);
  const int iComprimento = LeCabecalho(pucBloco);
  // The header is outside input: it never makes us read past the block we were given.
  if (iComprimento < kTamanhoVetor || iComprimento > iTam - kTamanhoCabecalho) return Falha(iTamSaida);
  const auto k = static_cast<std::size_t>(iComprimento - kTamanhoVetor);
  if (k == 0) return Falha(iTamSaida);
  const unsigned char* pucCorpo = pucBloco + kTamanhoCabecalho;
  const unsigned char* pucChave = Bytes(pcChave);
  unsigned char* pucSaida = Bytes(pcSaida);
  if (k < Aes128::kBloco) {
    unsigned char aucBloco[Aes128::kBloco];
    if (!Aes128::DecifraBloco(pucChave, pucCorpo + k, aucBloco)) return Falha(iTamSaida);
    // aucBloco is the vector's bytes k..15 followed by the plain text combined with its bytes 0..k-1.
    for (std::size_t i = 0; i < k; ++i)
      pucSaida[i] = static_cast<unsigned char>(pucCorpo[i] ^ aucBloco[Aes128::kBloco - k + i]);
  } else if (!Aes128::DecifraCbcCs2(pucChave, pucCorpo, pucCorpo + Aes128::kBloco, k, pucSaida)) {
    return Falha(iTamSaida);
  }
  iTamSaida = static_cast<int>(k);
  return 1;
}

}  // namespace Cseguranca
