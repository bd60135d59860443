/*
 * Checks the numbers that identify a store and its till: a CNPJ is tested against its own check
 * digits, and a point-of-sale number is range-checked and padded.
 */
#include "configurador/Identificacao.h"

#include <cstdio>

#include "configurador/NumeroDecimal.h"

namespace {

constexpr int kMaiorPdv = 9999;

// Check digit over the first iDigitos characters.
int DigitoVerificador(std::string_view sCnpj, std::size_t iDigitos) {
  int iSoma = 0;
  int iPeso = 2;
  // Runs from the right: over 12 digits the last one weighs 2, the eighth from the end 9 and the
  // ninth 2 again. A sum of 102 leaves 3 and gives the digit 8.
  for (std::size_t i = iDigitos; i-- > 0;) {
    iSoma += (sCnpj[i] - '0') * iPeso;
    iPeso = iPeso == 9 ? 2 : iPeso + 1;
  }
  const int iResto = iSoma % 11;
  return iResto < 2 ? 0 : 11 - iResto;
}

}  // namespace

bool ValidaCnpj(std::string_view sCnpj) {
  // The size comes first because positions 12 and 13 are indexed below.
  if (sCnpj.size() != kTamanhoCnpj) return false;
  return DigitoVerificador(sCnpj, 12) == sCnpj[12] - '0' && DigitoVerificador(sCnpj, 13) == sCnpj[13] - '0';
}

std::optional<std::string> PdvFormatado(std::string_view sPdv) {
  const auto iPdv = InteiroDecimal(sPdv);
  if (!iPdv || *iPdv < 1 || *iPdv > kMaiorPdv) return std::nullopt;
  char acPdv[8];
  std::snprintf(acPdv, sizeof acPdv, "%04d", static_cast<int>(*iPdv));
  return std::string(acPdv);
}
