// The start of a run: settings, the verb table, the exit statuses, backend addresses.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "instalador/execucao.h"

namespace instalador {

inline constexpr const char* ARQUIVO_CONFIGURACAO = "appsettings.json";
inline constexpr const char* MEMBRO_URL_BACKEND = "UrlBackendInstaladorTef";
inline constexpr const char* MENSAGEM_ERRO_GERAL = "Ocorreu um erro";

// Exit status of a run whose command line lacks what its verb reads.
inline constexpr int STATUS_USO = 64;

// The folder of the running program.
std::string diretorioExecutavel();

// Reads "appsettings.json" from stExecucao.sDiretorioExecutavel into stExecucao.urlBase. A file that
// cannot be used ends the run with status 2.
Resultado leAppsettings(Execucao& stExecucao);

// The absolute address of a backend command: sComando resolved against urlBase.
Resultado montaUrl(const Execucao& stExecucao, std::string_view sComando, std::string& sUrl);
// The address of a file under a backend command: the slash join of both, resolved as montaUrl does.
Resultado montaUrlArquivo(const Execucao& stExecucao, std::string_view sComando, std::string_view sArquivo,
                          std::string& sUrl);

// One whole run; returns the exit status. vArgumentos as main received them.
int executaInstalador(std::vector<std::string> vArgumentos, std::string sDiretorioExecutavel, std::ostream& oSaida,
                      std::ostream& oErros);

}  // namespace instalador
