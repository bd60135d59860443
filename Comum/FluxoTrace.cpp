/*
 * Joins the parts of a flow header into one string reserved up front.
 */
#include "Comum/FluxoTrace.h"

namespace {
constexpr std::string_view kInicioFluxo = "Fluxo ";
}

std::string CabecalhoFluxo(std::string_view sArquivoFonte, int iLinha, std::string_view sFuncao) {
  std::string sCabecalho;
  // The 16 covers two colons, a space and up to 11 characters of line number.
  sCabecalho.reserve(kInicioFluxo.size() + sArquivoFonte.size() + sFuncao.size() + 16);
  sCabecalho += kInicioFluxo;
  sCabecalho += sArquivoFonte;
  sCabecalho += ':';
  sCabecalho += std::to_string(iLinha);
  sCabecalho += ':';
  sCabecalho += sFuncao;
  sCabecalho += ' ';
  return sCabecalho;
}
