/*
 * Builds command records from fixed-width character areas: Cabecalho checks a block's length and
 * writes its digits before any data is appended, so a refused block leaves the record unchanged.
 */
#include "DLL/Pinvex/Registro.h"

#include <cstdio>

namespace pinvex {

int LerNumero(const char* pcTexto, std::size_t iDigitos) {
  // The bound is tested before each character is read, so a field needs no terminator: with 3
  // digits, " 12" gives 12 and "1A2" gives 1.
  std::size_t i = 0;
  while (i < iDigitos && (pcTexto[i] == ' ' || (pcTexto[i] >= '\t' && pcTexto[i] <= '\r'))) ++i;
  bool bNegativo = false;
  if (i < iDigitos && (pcTexto[i] == '+' || pcTexto[i] == '-')) bNegativo = pcTexto[i++] == '-';
  int iValor = 0;
  for (; i < iDigitos && pcTexto[i] >= '0' && pcTexto[i] <= '9'; ++i) iValor = iValor * 10 + (pcTexto[i] - '0');
  return bNegativo ? -iValor : iValor;
}

int TamanhoBlocoTags(const char* pcTags) {
  // A count of "002" gives 3 + 2 * 2 = 7.
  return static_cast<int>(TAM_CAMPO_TAMANHO) + 2 * LerNumero(pcTags, TAM_CAMPO_TAMANHO);
}

MontadorRegistro::MontadorRegistro(std::string_view sMnemonico) {
  Acrescentar(sMnemonico.data(), sMnemonico.size());
}

void MontadorRegistro::Acrescentar(const char* pcDados, std::size_t iTamanho) {
  m_acDados.insert(m_acDados.end(), pcDados, pcDados + iTamanho);
}

bool MontadorRegistro::Cabecalho(int iTamanho) {
  if (iTamanho < 0 || iTamanho > TAM_MAX_BLOCO) return false;
  char acTamanho[4];
  // The fourth character holds the terminator, which stays out of the record; 7 becomes "007".
  std::snprintf(acTamanho, sizeof acTamanho, "%03d", iTamanho);
  Acrescentar(acTamanho, 3);
  return true;
}

bool MontadorRegistro::Bloco(const char* pcArea, int iTamanho) {
  if (!Cabecalho(iTamanho)) return false;
  Acrescentar(pcArea, static_cast<std::size_t>(iTamanho));
  return true;
}

bool MontadorRegistro::Bloco(std::initializer_list<std::string_view> asPartes) {
  std::size_t iTotal = 0;
  for (auto sParte : asPartes) iTotal += sParte.size();
  // Compared before the narrowing to int, so a huge total cannot pass as a small length.
  if (iTotal > static_cast<std::size_t>(TAM_MAX_BLOCO) || !Cabecalho(static_cast<int>(iTotal))) return false;
  for (auto sParte : asPartes) Acrescentar(sParte.data(), sParte.size());
  return true;
}

}  // namespace pinvex
