// The three settings of the configurator: built in with their defaults, and overridden by a store at run
// time through environment variables.
//
//   setting                                   build (cmake -D...)                     environment
//   key of the encrypted values (16 chars)    TEF_CONFIGURA_RVEN_CHAVE                CONFIGURA_RVEN_CHAVE
//   configuration host of "-atualizacao"      TEF_CONFIGURA_RVEN_HOST_ATUALIZACAO     CONFIGURA_RVEN_HOST_ATUALIZACAO
//   host-name fragment of the old servers     TEF_CONFIGURA_RVEN_FRAGMENTO_ANTIGOS    CONFIGURA_RVEN_FRAGMENTO_ANTIGOS
#pragma once

#include <string>

inline constexpr std::size_t kTamanhoChaveConfiguracao = 16;

// The key; a variable that does not hold exactly 16 characters is ignored (sAviso then says why), as
// every value would otherwise be written with a key the point-of-sale client cannot use.
std::string ChaveConfiguracao(std::string& sAviso);
std::string HostAtualizacao();
std::string FragmentoServidoresAntigos();
