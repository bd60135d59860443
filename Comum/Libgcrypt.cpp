#include "Comum/Libgcrypt.h"

#include <gcrypt.h>

bool LibgcryptPronta() {
  static const bool bPronta = [] {
    if (gcry_check_version(GCRYPT_VERSION) == nullptr) return false;
    // Another part of the process may have set the library up already; that set-up stands.
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
      gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
      gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
    return true;
  }();
  return bPronta;
}
