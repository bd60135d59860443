/*
 * Resolves the configurator's settings by asking the environment first and falling back to
 * constants compiled in. Nothing is cached, so each call reads its variable again, and only the
 * key has its length checked before it is returned.
 */
#include "configurador/Configuracoes.h"

#include <cstdlib>

#include "configurador/ConfiguracaoCompilacao.h"

namespace {

constexpr const char* kVariavelChave = "CONFIGURA_RVEN_CHAVE";
constexpr const char* kVariavelHost = "CONFIGURA_RVEN_HOST_ATUALIZACAO";
constexpr const char* kVariavelFragmento = "CONFIGURA_RVEN_FRAGMENTO_ANTIGOS";

// The variable's value when it is set and not empty, otherwise the built-in value.
std::string ValorOuPadrao(const char* pcVariavel, const char* pcPadrao) {
  const char* pcValor = std::getenv(pcVariavel);
  return (pcValor != nullptr && *pcValor != '\0') ? pcValor : pcPadrao;
}

}  // namespace

std::string ChaveConfiguracao(std::string& sAviso) {
  // Cleared first, so that a text left by an earlier call is not taken for a new warning.
  sAviso.clear();
  std::string sChave = ValorOuPadrao(kVariavelChave, kChaveConfiguracaoPadrao);
  if (sChave.size() == kTamanhoChaveConfiguracao) return sChave;
  sAviso = std::string(kVariavelChave) + " ignorada: a chave deve ter 16 caracteres";
  return kChaveConfiguracaoPadrao;
}

std::string HostAtualizacao() { return ValorOuPadrao(kVariavelHost, kHostAtualizacaoPadrao); }

std::string FragmentoServidoresAntigos() { return ValorOuPadrao(kVariavelFragmento, kFragmentoAntigosPadrao); }
