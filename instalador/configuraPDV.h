// The verb "configurapdv": registers the store with the point-of-sale client's driver and has the driver
// fetch the store's certificate.
#pragma once

#include "instalador/execucao.h"

namespace instalador {

inline constexpr const char* COMANDO_CERTIFICADO = "certificado.zip";
inline constexpr const char* CAMINHO_DRIVER = "\\bin\\rvendrv.dll";  // under the client installation folder
inline constexpr const char* EXPORTACAO_CNPJ = "ConfiguraCNPJEstabelecimento";
inline constexpr const char* EXPORTACAO_CERTIFICADO = "BuscaCertificado";

inline constexpr const char* ERRO_CARREGANDO_DLL = "Erro carregando dll do client: ";
inline constexpr const char* ERRO_CARREGANDO_METODO = "Erro carregando metodo ";

// Arguments 2 (CNPJ, passed to the driver as it came) and 3 (client installation folder).
Resultado configuraPDV(Execucao& stExecucao);

}  // namespace instalador
