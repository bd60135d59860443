#include "ambiente_instalador.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace teste_instalador {

namespace fs = std::filesystem;

namespace {

// Single quotes keep every byte of an argument as it is for the shell.
std::string Aspas(const std::string& sTexto) {
  std::string sSaida = "'";
  for (char c : sTexto) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the text is closed, an escaped quote added
      // and the text opened again: a'b becomes 'a'\''b'.
      sSaida += "'\\''";
    } else {
      sSaida += c;
    }
  }
  return sSaida + "'";
}

constexpr const char* VARIAVEIS_REMOVIDAS[] = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                                "all_proxy",  "ALL_PROXY",   "no_proxy",   "NO_PROXY",
                                                "SSL_CERT_FILE", "SSL_CERT_DIR", "CURL_CA_BUNDLE"};

}  // namespace

bool SegueMascara(std::string_view sTexto, std::string_view sMascara) {
  if (sTexto.size() != sMascara.size()) return false;
  for (std::size_t i = 0; i < sTexto.size(); ++i) {
    const bool bDigito = sTexto[i] >= '0' && sTexto[i] <= '9';
    // A '9' in the mask cannot ask for a literal 9: "9:" accepts "4:" and refuses "a:".
    if (sMascara[i] == '9' ? !bDigito : sTexto[i] != sMascara[i]) return false;
  }
  return true;
}

// A file that cannot be opened reads as an empty text, so a caller that must tell missing from
// empty has to check for existence itself.
std::string LeArquivo(const fs::path& sCaminho) {
  std::ifstream arquivo(sCaminho, std::ios::binary);
  std::ostringstream oTexto;
  oTexto << arquivo.rdbuf();
  return std::move(oTexto).str();
}

void GravaArquivo(const fs::path& sCaminho, const std::string& sConteudo) {
  std::ofstream arquivo(sCaminho, std::ios::binary | std::ios::trunc);
  arquivo << sConteudo;
}

PastaInstalador::PastaInstalador() {
  std::random_device aleatorio;
  m_sPasta = fs::temp_directory_path() / ("instalador-teste-" + std::to_string(aleatorio()) + std::to_string(aleatorio()));
  fs::create_directories(m_sPasta);
  // Without an overwrite option the copy throws if the program is already there, so two tests
  // never share a folder unnoticed.
  fs::copy_file(INSTALADOR_LOJA, m_sPasta / "InstaladorLoja");
}

PastaInstalador::~PastaInstalador() {
  // The overload with an error code does not throw, as an exception leaving a destructor would end
  // the whole test program.
  std::error_code erro;
  fs::remove_all(m_sPasta, erro);
}

void PastaInstalador::ConfiguraUrl(const std::string& sUrlBase) {
  GravaArquivo(Arquivo("appsettings.json"), R"({"Outro":1,"UrlBackendInstaladorTef":")" + sUrlBase + "\"}");
}

std::string PastaInstalador::Linha(const std::vector<std::string>& vArgumentos,
                                   const std::vector<std::string>& vAmbiente, const std::string& sSufixo,
                                   const std::string& sPreparo, const std::string& sLancador) const {
  std::string sLinha = sPreparo.empty() ? sLancador : sPreparo + "; " + sLancador;
  for (const char* pcVariavel : VARIAVEIS_REMOVIDAS) sLinha += std::string(" -u ") + pcVariavel;
  for (const auto& sVariavel : vAmbiente) sLinha += " " + Aspas(sVariavel);
  sLinha += " ./InstaladorLoja";
  for (const auto& sArgumento : vArgumentos) sLinha += " " + Aspas(sArgumento);
  sLinha += " >.saida-teste" + sSufixo + " 2>.erros-teste" + sSufixo + "; echo $? >.status-teste" + sSufixo;
  return "(" + sLinha + ")";
}

ResultadoExecucao PastaInstalador::Resultado(const std::string& sSufixo) const {
  ResultadoExecucao stResultado;
  stResultado.sSaida = LeArquivo(Arquivo(".saida-teste" + sSufixo));
  stResultado.sErros = LeArquivo(Arquivo(".erros-teste" + sSufixo));
  // An absent or empty status file makes stoi throw, so a run that never finished is not taken for
  // a result.
  stResultado.iStatus = std::stoi(LeArquivo(Arquivo(".status-teste" + sSufixo)));
  for (const char* pcPrefixo : {".saida-teste", ".erros-teste", ".status-teste"}) fs::remove(Arquivo(pcPrefixo + sSufixo));
  return stResultado;
}

ResultadoExecucao PastaInstalador::Executa(const std::vector<std::string>& vArgumentos,
                                           const std::vector<std::string>& vAmbiente) const {
  return ExecutaApos({}, vArgumentos, vAmbiente);
}

ResultadoExecucao PastaInstalador::ExecutaApos(const std::string& sPreparo, const std::vector<std::string>& vArgumentos,
                                              const std::vector<std::string>& vAmbiente) const {
  const std::string sComando =
      "cd " + Aspas(m_sPasta.string()) + " && " + Linha(vArgumentos, vAmbiente, "", sPreparo);
  EXPECT_EQ(std::system(sComando.c_str()), 0) << sComando;
  return Resultado("");
}

ResultadoExecucao PastaInstalador::ExecutaSemPrivilegios(const std::vector<std::string>& vArgumentos,
                                                         const std::vector<std::string>& vAmbiente) const {
  const std::string sLancador = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups env" : "env";
  // The program's own folder: its settings to read, and the results the shell writes there.
  fs::permissions(m_sPasta, fs::perms::all, fs::perm_options::add);
  const std::string sComando = "cd " + Aspas(m_sPasta.string()) + " && chmod a+r appsettings.json && " +
                               Linha(vArgumentos, vAmbiente, "", {}, sLancador);
  EXPECT_EQ(std::system(sComando.c_str()), 0) << sComando;
  return Resultado("");
}

std::pair<ResultadoExecucao, ResultadoExecucao> PastaInstalador::ExecutaJuntos(
    const std::vector<std::string>& vPrimeiro, const std::vector<std::string>& vSegundo) const {
  // The wait holds the shell until the first run has ended too; without it the result files could
  // be read half written.
  const std::string sComando = "cd " + Aspas(m_sPasta.string()) + " && { " + Linha(vPrimeiro, {}, "1") + " & " +
                               Linha(vSegundo, {}, "2") + "; wait; }";
  EXPECT_EQ(std::system(sComando.c_str()), 0) << sComando;
  return {Resultado("1"), Resultado("2")};
}

ResultadoExecucao PastaInstalador::ExecutaComFundo(const std::string& sFundo,
                                                   const std::vector<std::string>& vArgumentos) const {
  const std::string sComando =
      "cd " + Aspas(m_sPasta.string()) + " && { (" + sFundo + ") & " + Linha(vArgumentos, {}, "") + "; wait; }";
  EXPECT_EQ(std::system(sComando.c_str()), 0) << sComando;
  return Resultado("");
}

void InstaladorE2E::SetUp() {
  sPastaArquivos = pasta.Caminho() / "servidos";
  fs::create_directories(sPastaArquivos);
  IniciaBackend();
}

void InstaladorE2E::TearDown() {
  if (pBackend) pBackend->Para();
}

void InstaladorE2E::IniciaBackend(backend_simulado::Opcoes stOpcoes) {
  if (pBackend) pBackend->Para();
  // The parameter is a copy, so the default folder is filled in without touching the caller's
  // options.
  if (stOpcoes.sPastaArquivos.empty()) stOpcoes.sPastaArquivos = sPastaArquivos.string();
  pBackend = std::make_unique<backend_simulado::BackendSimulado>(stOpcoes);
  pBackend->AdicionaLoja(CNPJ, SENHA);
  std::string sErro;
  ASSERT_TRUE(pBackend->Inicia(sErro)) << sErro;
  pasta.ConfiguraUrl(pBackend->Url("/api/"));
}

void InstaladorE2E::FazLogin() {
  // ASSERT leaves only this method; the calling test goes on after a failed login.
  const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, "7"});
  ASSERT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
}

std::vector<backend_simulado::RequisicaoRegistrada> InstaladorE2E::RequisicoesPara(const std::string& sFinal) const {
  std::vector<backend_simulado::RequisicaoRegistrada> vAchadas;
  for (auto& stRequisicao : pBackend->Requisicoes()) {
    if (stRequisicao.sCaminho.ends_with(sFinal)) vAchadas.push_back(stRequisicao);
  }
  return vAchadas;
}

}  // namespace teste_instalador
