#include "instalador/InstaladorLoja.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "instalador/configura.h"
#include "instalador/configuraPDV.h"
#include "instalador/download.h"
#include "instalador/json_limitado.h"
#include "instalador/login.h"
#include "instalador/validacoesIni.h"
#include "plataforma/caminhos.h"

namespace instalador {

namespace {

// One row of the verb table. executaInstalador checks iArgumentos before it calls fExecuta, so the
// verb functions do not count their arguments again.
struct Verbo {
  std::string_view sNome;
  std::size_t iArgumentos;  // arguments after the verb that it reads
  std::string_view sUso;
  Resultado (*fExecuta)(Execucao&);
};

Resultado VerboLogin(Execucao& stExecucao) { return login(stExecucao); }

Resultado VerboDownload(Execucao& stExecucao) {
  return download(stExecucao, COMANDO_DOWNLOAD, stExecucao.Argumento(2), stExecucao.Argumento(3));
}

Resultado VerboConfiguraPdv(Execucao& stExecucao) { return configuraPDV(stExecucao); }

// The check's result is the exit status itself, with nothing written.
Resultado VerboValidacoesIni(Execucao& stExecucao) {
  const int iResultado = validacoesIni(stExecucao.Argumento(2));
  if (iResultado == VALIDACAO_OK) return std::nullopt;
  return Erro::Encerra(iResultado, "");
}

Resultado VerboConfiguraRvenIni(Execucao& stExecucao) { return configuraRvenIni(stExecucao); }
Resultado VerboConfiguraClientCfg(Execucao& stExecucao) { return configuraClientCfg(stExecucao); }

// sNome must be in lower case without blanks, because it is compared with what NormalizaVerbo
// returns. A new verb needs only a row here and its function; the usage text is built from the
// same rows.
constexpr std::array<Verbo, 6> VERBOS{{
    {"login", 3, "login <cnpj> <senha> <pdv>", VerboLogin},
    {"download", 2, "download <arquivo> <destino>", VerboDownload},
    {"configurapdv", 2, "configurapdv <cnpj> <pasta do client>", VerboConfiguraPdv},
    {"validacoesini", 1, "validacoesini <cnpj>", VerboValidacoesIni},
    {"configurarvenini", 2, "configurarvenini <cnpj> <pdv>", VerboConfiguraRvenIni},
    {"configuraclientcfg", 3, "configuraclientcfg <cnpj> <pdv> <pasta do client>", VerboConfiguraClientCfg},
}};

// Trims blanks at both ends and lowers ASCII letters only, so " Login " becomes "login": the first
// letter is at 1, the last at 5, and 5 - 1 + 1 keeps five characters. A text of blanks alone gives
// an empty verb, which matches no row.
std::string NormalizaVerbo(std::string_view sTexto) {
  constexpr std::string_view BRANCOS = " \t\r\n\v\f";
  const auto iInicio = sTexto.find_first_not_of(BRANCOS);
  if (iInicio == std::string_view::npos) return {};
  sTexto = sTexto.substr(iInicio, sTexto.find_last_not_of(BRANCOS) - iInicio + 1);
  std::string sVerbo(sTexto);
  std::transform(sVerbo.begin(), sVerbo.end(), sVerbo.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return sVerbo;
}

void EscreveUso(std::ostream& oSaida) {
  oSaida << "uso: InstaladorLoja <verbo> [argumentos]\nverbos:\n";
  for (const auto& stVerbo : VERBOS) oSaida << "  " << stVerbo.sUso << '\n';
  oSaida << "Lê " << ARQUIVO_CONFIGURACAO << " da pasta do programa.\n";
}

}  // namespace

std::string diretorioExecutavel() { return plataforma::PastaDoPrograma(); }

Resultado leAppsettings(Execucao& stExecucao) {
  const std::string sArquivo = juntaSistema(stExecucao.sDiretorioExecutavel, ARQUIVO_CONFIGURACAO);
  auto falha = [&](const std::string& sMotivo) { return Erro::Encerra(2, sArquivo + ": " + sMotivo); };

  std::ifstream arquivo(sArquivo, std::ios::binary);
  if (!arquivo) return falha("não foi possível abrir o arquivo");
  std::ostringstream oTexto;
  oTexto << arquivo.rdbuf();
  if (arquivo.bad()) return falha("não foi possível ler o arquivo");
  const std::string sTexto = std::move(oTexto).str();

  // The JSON reader would skip a byte-order mark; the settings are plain JSON text without one.
  if (sTexto.starts_with("\xEF\xBB\xBF")) return falha("o texto começa com uma marca de ordem de bytes");
  nlohmann::json jConfiguracao;
  std::string sErro;
  if (!leJsonLimitado(sTexto, jConfiguracao, sErro)) return falha(sErro);
  if (!jConfiguracao.is_object()) return falha("o texto não é um objeto JSON");
  const auto itUrl = jConfiguracao.find(MEMBRO_URL_BACKEND);
  if (itUrl == jConfiguracao.end() || !itUrl->is_string()) {
    return falha(std::string("falta o texto \"") + MEMBRO_URL_BACKEND + "\"");
  }
  if (!stExecucao.urlBase.Analisa(itUrl->get<std::string>(), sErro)) return falha(sErro);
  return std::nullopt;
}

// Leaves sUrl to Resolve and turns its refusal into an ordinary failure, not one that carries an
// exit status of its own.
Resultado montaUrl(const Execucao& stExecucao, std::string_view sComando, std::string& sUrl) {
  std::string sErro;
  if (!stExecucao.urlBase.Resolve(sComando, sUrl, sErro)) return Erro::Falha(sErro);
  return std::nullopt;
}

Resultado montaUrlArquivo(const Execucao& stExecucao, std::string_view sComando, std::string_view sArquivo,
                          std::string& sUrl) {
  return montaUrl(stExecucao, juntaBarra({sComando, sArquivo}), sUrl);
}

int executaInstalador(std::vector<std::string> vArgumentos, std::string sDiretorioExecutavel, std::ostream& oSaida,
                      std::ostream& oErros) {
  if (vArgumentos.size() < 2) {
    EscreveUso(oErros);
    return STATUS_USO;
  }
  if (vArgumentos[1] == "--help" || vArgumentos[1] == "-h") {
    EscreveUso(oSaida);
    return 0;
  }

  Execucao stExecucao{std::move(vArgumentos), std::move(sDiretorioExecutavel), Url{}, oErros};
  // The settings come before the verb is looked up, so an unusable settings file ends the run
  // whatever the verb is. vArgumentos was moved into stExecucao just above and must be read from
  // there.
  Resultado resultado = leAppsettings(stExecucao);
  if (!resultado) {
    const std::string sVerbo = NormalizaVerbo(stExecucao.vArgumentos[1]);
    const auto itVerbo = std::find_if(VERBOS.begin(), VERBOS.end(), [&](const Verbo& v) { return v.sNome == sVerbo; });
    if (itVerbo == VERBOS.end()) return 0;
    // The 2 stands for the program name and the verb: "login" reads 3 arguments, so it needs at
    // least 5 entries. Extra arguments are ignored.
    if (stExecucao.vArgumentos.size() < 2 + itVerbo->iArgumentos) {
      oErros << "faltam argumentos; uso: InstaladorLoja " << itVerbo->sUso << '\n';
      return STATUS_USO;
    }
    resultado = itVerbo->fExecuta(stExecucao);
  }
  if (!resultado) return 0;
  // An error that ends the run brings its own status and, unless empty, its own text. Any other
  // failure shows only the general message and gives status 1; its sTexto is not written here.
  if (resultado->bEncerra) {
    if (!resultado->sTexto.empty()) oErros << resultado->sTexto << '\n';
    return resultado->iStatus;
  }
  oErros << MENSAGEM_ERRO_GERAL << '\n';
  return 1;
}

}  // namespace instalador
