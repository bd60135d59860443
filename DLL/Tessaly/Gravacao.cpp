/*
 * Passes PIN pad calls to the host's recorder and takes answers back from it during replay.
 * Entrada comes first, and its result tells the caller whether to take the answer from Reproduz;
 * Saida records an outcome.
 */
#include "DLL/Tessaly/Gravacao.h"

#include "DLL/Tessaly/Campos.h"

namespace tessaly {
namespace {
constexpr const char* DISPOSITIVO = "PIN";
constexpr const char* ENTRADA = "E";
constexpr const char* SAIDA = "S";
constexpr const char* RETORNO_ENTRADA = "0";
constexpr int RET_SEM_RESPOSTA = 31;  // the PIN pad's communication failure
}  // namespace

std::vector<std::string> Split(std::string_view sTexto) {
  std::vector<std::string> vsPartes;
  while (!sTexto.empty()) {
    const auto iPos = sTexto.find(SEPARADOR_GRAVACAO);
    if (iPos == std::string_view::npos) {
      vsPartes.emplace_back(sTexto);
      break;
    }
    // "A", two separators and "B" give "A", "" and "B"; "A" and one separator leave an empty rest,
    // which ends the loop with "A" alone.
    vsPartes.emplace_back(sTexto.substr(0, iPos));
    sTexto.remove_prefix(iPos + SEPARADOR_GRAVACAO.size());
  }
  return vsPartes;
}

bool Gravacao::Entrada(const char* pcFuncao, const std::string& sDados) {
  if (!m_pGravador) return false;
  m_pGravador->GravaChamada(DISPOSITIVO, pcFuncao, ENTRADA, RETORNO_ENTRADA, sDados);
  return m_pGravador->EmReproducao();
}

int Gravacao::Reproduz(const char* pcFuncao, std::string& sDados) {
  std::string sRetorno;
  // Needs a recorder: call only after Entrada returned true, which a null recorder never does.
  if (m_pGravador->ReproduzChamada(DISPOSITIVO, pcFuncao, SAIDA, sRetorno, sDados) < 0) {
    m_pGravador->FalhaReproducao();
    sDados.clear();
    return RET_SEM_RESPOSTA;
  }
  return InteiroDoTexto(sRetorno);
}

void Gravacao::Saida(const char* pcFuncao, const std::string& sRetorno, const std::string& sDados) {
  if (m_pGravador) m_pGravador->GravaChamada(DISPOSITIVO, pcFuncao, SAIDA, sRetorno, sDados);
}

}  // namespace tessaly
