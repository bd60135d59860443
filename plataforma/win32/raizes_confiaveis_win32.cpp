#include "plataforma/raizes_confiaveis.h"

#include <windows.h>
#include <wincrypt.h>

namespace plataforma {

std::string RaizesConfiaveisPem() {
  std::string sPem;
  HCERTSTORE hRaizes = CertOpenSystemStoreW(0, L"ROOT");
  if (!hRaizes) return sPem;
  for (PCCERT_CONTEXT pCertificado = CertEnumCertificatesInStore(hRaizes, nullptr); pCertificado != nullptr;
       pCertificado = CertEnumCertificatesInStore(hRaizes, pCertificado)) {
    DWORD iTamanho = 0;
    const DWORD iFormato = CRYPT_STRING_BASE64HEADER;
    if (!CryptBinaryToStringA(pCertificado->pbCertEncoded, pCertificado->cbCertEncoded, iFormato, nullptr, &iTamanho))
      continue;
    std::string sUm(iTamanho, '\0');
    if (!CryptBinaryToStringA(pCertificado->pbCertEncoded, pCertificado->cbCertEncoded, iFormato, sUm.data(), &iTamanho))
      continue;
    sUm.resize(iTamanho);
    sPem += sUm;
  }
  CertCloseStore(hRaizes, 0);
  return sPem;
}

}  // namespace plataforma
