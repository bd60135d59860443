#include "instalador/configura.h"

#include <array>
#include <filesystem>

#include "instalador/ambiente.h"
#include "instalador/url.h"
#include "plataforma/caminhos.h"

namespace instalador {

namespace {

namespace fs = std::filesystem;

constexpr const char* VARIAVEL_WINDIR = "windir";
constexpr const char* VARIAVEL_TEMP = "TEMP";

// Fixed values the clients expect: TLS on both payment hosts, two of them.
constexpr const char* LIGADO = "1";
constexpr const char* DOIS_SERVIDORES = "2";
// The update check over TLS listens this far above the first payment host's port.
constexpr std::int64_t DESLOCAMENTO_PORTA_TLS = 1000;

// Plain decimal without padding; a zero in the record is written as "0", not left out.
std::string Numero(std::int64_t iValor) { return std::to_string(iValor); }

// Empty text counts as blank too, since the search then finds nothing and gives npos.
bool SoBrancos(std::string_view s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

void DefineEquipamento(DocumentoIni& documento, const respostaAPIConfiguracao& stRegistro, std::string_view sPdv,
                       std::string_view sCnpj) {
  SecaoIni& secao = documento.Secao(SECAO_EQUIPAMENTO);
  // The number is kept as typed on the command line, so "007" stays "007", while the store and
  // company codes come from the record as integers.
  secao.Define("Numero PDV", std::string(sPdv));
  secao.Define("Numero Loja", Numero(stRegistro.CodigoLoja));
  secao.Define("Numero Empresa", Numero(stRegistro.CodigoEmpresa));
  secao.Define("CNPJ", std::string(sCnpj));
}

void DefineConfig(DocumentoIni& documento, const respostaAPIConfiguracao& stRegistro) {
  SecaoIni& secao = documento.Secao(SECAO_CONFIG);
  secao.Define("NOMEEMPRESA", stRegistro.NomeEmpresa);
  secao.Define("NOMELOJA", stRegistro.NomeLoja);
  secao.Define("CODIGOVM", Numero(stRegistro.CodigoVM));
}

// Only a server that names something is written; a section already there without one stays as it is.
void DefineVerifVersao(DocumentoIni& documento, const respostaAPIConfiguracao& stRegistro) {
  if (SoBrancos(stRegistro.EnderecoAtualizacaoAut)) return;
  SecaoIni& secao = documento.Secao(SECAO_VERIFVERSAO);
  // The blank test only decides whether to write; the address itself is passed on untrimmed.
  secao.Define("SERVIDOR", stRegistro.EnderecoAtualizacaoAut);
  secao.Define("PORTA", Numero(stRegistro.PortaAtualizacaoAut));
}

void DefineVerifVersaoTls(DocumentoIni& documento, const respostaAPIConfiguracao& stRegistro) {
  SecaoIni& secao = documento.Secao(SECAO_VERIFVERSAO_TLS);
  secao.Define("IPKPAG8", stRegistro.EnderecoKpag8Ssl);
  // Widened before the addition, so the sum is made in 64 bits. With port 8443 in the record this
  // key gets 9443, while the key of the same name in "COMUNICACAO K-PAG" keeps 8443.
  secao.Define("PORTAKPAG8", Numero(std::int64_t{stRegistro.PortaKpag8Ssl} + DESLOCAMENTO_PORTA_TLS));
  secao.Define("HABILITADO", LIGADO);
}

}  // namespace

std::string nomeArqRvenIni() { return juntaBarra({variavelAmbiente(VARIAVEL_WINDIR), ARQUIVO_RVEN_INI}); }
std::string nomeArqGh() { return juntaBarra({variavelAmbiente(VARIAVEL_WINDIR), ARQUIVO_GH}); }
std::string nomeArqEquip() { return juntaBarra({variavelAmbiente(VARIAVEL_TEMP), ARQUIVO_EQUIP}); }

Resultado nomeArqClientCfg(const Execucao& stExecucao, std::string& sCaminho) {
  const std::string sPasta = juntaBarra({stExecucao.Argumento(4), PASTA_BIN_CLIENT});
  const fs::path pasta(plataforma::CaminhoNativo(sPasta));
  // With an error_code these calls report trouble instead of throwing. A false from exists can
  // mean "missing" or "could not tell"; only the first leaves the code clear.
  std::error_code erro;
  // Only a folder known to be missing is made; any other trouble shows when the file is written.
  if (!fs::exists(pasta, erro) && !erro) {
    fs::create_directories(pasta, erro);
    if (erro) return Erro::Falha("não foi possível criar a pasta " + sPasta + ": " + erro.message());
  }
  // Set only on success; after an error the caller's string is unchanged.
  sCaminho = juntaBarra({sPasta, ARQUIVO_CLIENT_CFG});
  return std::nullopt;
}

// Changes the document in memory and writes no file. RVEN.INI, rven_gh.ini and
// clientcompartilhado.cfg all get this section from here, which keeps their keys and values alike.
void salvaDadosCom(DocumentoIni& documento, const respostaAPIConfiguracao& stRegistro) {
  SecaoIni& secao = documento.Secao(SECAO_COMUNICACAO);
  secao.Define("ProtocoloSSL", LIGADO);
  secao.Define("IP", stRegistro.EnderecoIPKpag);
  secao.Define("IPKPAG8", stRegistro.EnderecoKpag8Ssl);
  secao.Define("PORTAKPAG8", Numero(stRegistro.PortaKpag8Ssl));
  secao.Define("SSL", LIGADO);
  // Agrees with the two host and port pairs in this section: the plain keys and those ending in
  // "S2".
  secao.Define("NUMEROSERVIDORES", DOIS_SERVIDORES);
  secao.Define("IPKPAG8S2", stRegistro.EnderecoKpag8Ssl2);
  secao.Define("PORTAKPAG8S2", Numero(stRegistro.PortaKpag8Ssl2));
  secao.Define("SSLS2", LIGADO);
  secao.Define("SITEWEB", stRegistro.SiteWeb);
}

// equip.tmp and rven_gh.ini are made anew from the record alone. The new file replaces the old one in
// one step, so that a client never finds the file missing or half-written.
Resultado salvaDadosEquipamento(const respostaAPIConfiguracao& stRegistro, std::string_view sPdv,
                                std::string_view sCnpj, ArquivoIniPronto& arquivo) {
  DocumentoIni documento;
  DefineEquipamento(documento, stRegistro, sPdv, sCnpj);
  // Only prepares: the file on disk is replaced when gravaIni is given this arquivo.
  return preparaIni(documento, nomeArqEquip(), arquivo);
}

Resultado salvaDadosLoja(const respostaAPIConfiguracao& stRegistro, ArquivoIniPronto& arquivo) {
  DocumentoIni documento;
  salvaDadosCom(documento, stRegistro);
  DefineConfig(documento, stRegistro);
  return preparaIni(documento, nomeArqGh(), arquivo);
}

Resultado configuraRvenIni(Execucao& stExecucao) {
  const std::string& sCnpj = stExecucao.Argumento(2);
  const std::string& sPdv = stExecucao.Argumento(3);
  respostaAPIConfiguracao stRegistro;
  if (auto erro = dadosConfiguracao(stExecucao, stRegistro)) return erro;

  // Only the installer's keys: the file's own lines are the profile functions' business.
  DocumentoIni chaves;
  DefineEquipamento(chaves, stRegistro, sPdv, sCnpj);
  salvaDadosCom(chaves, stRegistro);
  DefineConfig(chaves, stRegistro);
  DefineVerifVersao(chaves, stRegistro);
  DefineVerifVersaoTls(chaves, stRegistro);
  return atualizaIniPerfil(chaves, nomeArqRvenIni());
}

Resultado configuraClientCfg(Execucao& stExecucao) {
  const std::string& sCnpj = stExecucao.Argumento(2);
  const std::string& sPdv = stExecucao.Argumento(3);
  respostaAPIConfiguracao stRegistro;
  if (auto erro = dadosConfiguracao(stExecucao, stRegistro)) return erro;

  std::array<ArquivoIniPronto, 3> aArquivos;
  if (auto erro = salvaDadosEquipamento(stRegistro, sPdv, sCnpj, aArquivos[0])) return erro;
  if (auto erro = salvaDadosLoja(stRegistro, aArquivos[1])) return erro;
  std::string sClientCfg;
  // This may create the bin folder during preparation, so the folder can remain even when a later
  // step fails and no file is written.
  if (auto erro = nomeArqClientCfg(stExecucao, sClientCfg)) return erro;
  DocumentoIni documento;
  // Of the three files, only this one starts from its present content, so its other sections are
  // carried over.
  if (auto erro = lerIni(sClientCfg, documento)) return erro;
  salvaDadosCom(documento, stRegistro);
  if (auto erro = preparaIni(documento, sClientCfg, aArquivos[2])) return erro;

  // Written in array order, stopping at the first error: if the second write fails, equip.tmp is
  // already new and clientcompartilhado.cfg is not attempted.
  for (const auto& arquivo : aArquivos) {
    if (auto erro = gravaIni(arquivo)) return erro;
  }
  return std::nullopt;
}

}  // namespace instalador
