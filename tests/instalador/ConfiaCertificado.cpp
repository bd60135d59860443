// ConfiaCertificado <arquivo.der>: puts a certificate authority among the trusted roots of the Windows
// machine (the "Root" store of the local machine), as a store's administrator would, so that the
// installer's HTTPS tests under Wine see a server of that authority as trusted through the system's own
// store. Ends with 0 when the certificate is there, 1 otherwise.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: ConfiaCertificado <certificado.der>\n");
    return 2;
  }
  std::ifstream arquivo(argv[1], std::ios::binary);
  const std::vector<unsigned char> vDer{std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
  if (vDer.empty()) {
    std::fprintf(stderr, "%s: vazio ou ilegível\n", argv[1]);
    return 1;
  }
  HCERTSTORE hRaizes = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"ROOT");
  if (!hRaizes) {
    std::fprintf(stderr, "CertOpenStore: erro %lu\n", GetLastError());
    return 1;
  }
  const BOOL bOk = CertAddEncodedCertificateToStore(hRaizes, X509_ASN_ENCODING, vDer.data(),
                                                    static_cast<DWORD>(vDer.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                    nullptr);
  if (!bOk) std::fprintf(stderr, "CertAddEncodedCertificateToStore: erro %lu\n", GetLastError());
  CertCloseStore(hRaizes, 0);
  return bOk ? 0 : 1;
}
