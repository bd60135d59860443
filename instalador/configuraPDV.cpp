#include "instalador/configuraPDV.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

#include "instalador/InstaladorLoja.h"
#include "instalador/ambiente.h"
#include "instalador/url.h"
#include "plataforma/biblioteca.h"
#include "plataforma/caminhos.h"
#include "plataforma/chamada.h"
#include "plataforma/erro_sistema.h"

namespace instalador {

namespace {

constexpr const char* VARIAVEL_DADOS_PROGRAMAS = "ProgramData";
constexpr const char* PASTA_FORNECEDOR = "Corvina";
constexpr const char* PASTA_CERTIFICADO = "certificado";


// The error line of a step: the message, one blank, and the loader's text.
Resultado FalhaComLinha(Execucao& stExecucao, const std::string& sMensagem, const std::string& sTexto) {
  stExecucao.oErros << sMensagem << ' ' << sTexto << '\n';
  return Erro::Falha(sTexto);
}

// The export, or the error line that names it.
Resultado AchaExportacao(Execucao& stExecucao, const plataforma::BibliotecaDinamica& driver,
                         const std::string& sCaminho, const char* pcNome, void*& pFuncao) {
  std::string sErro;
  pFuncao = driver.Funcao(pcNome, sErro);
  if (pFuncao) return std::nullopt;
  return FalhaComLinha(stExecucao, std::string(ERRO_CARREGANDO_METODO) + pcNome + ": ",
                       std::string("Failed to find ") + pcNome + " procedure in " + sCaminho + ": " + sErro);
}

// Calls the export with the system's last error cleared; a failure it reports there is the verb's. The
// driver's exports may follow the standard convention of the system's exported functions or the C one
// (it restores its own stack after the call), and either is called right. What they return is the
// driver's own business.
Resultado ChamaDriver(const char* pcExportacao, void* pFuncao, std::initializer_list<const char*> vArgumentos) {
  plataforma::DefinirUltimoErroSistema(0);
  plataforma::ChamarExportacao(pFuncao, vArgumentos);
  const int iErro = plataforma::UltimoErroSistema();
  if (iErro == 0) return std::nullopt;
  return Erro::Falha(std::string(pcExportacao) + ": " + plataforma::TextoErroSistema(iErro));
}

// The driver is never unloaded: it may have left work of its own running, and the run ends soon after.
void MantemCarregado(std::unique_ptr<plataforma::BibliotecaDinamica> pDriver) {
  // Never destroyed either, so that the drivers stay reachable until the process is gone.
  static auto* pvCarregados = new std::vector<std::unique_ptr<plataforma::BibliotecaDinamica>>();
  pvCarregados->push_back(std::move(pDriver));
}

}  // namespace

Resultado configuraPDV(Execucao& stExecucao) {
  const std::string cnpj = stExecucao.Argumento(2);
  std::string endereco;
  if (auto erro = montaUrl(stExecucao, COMANDO_CERTIFICADO, endereco)) return erro;

  const std::string dirCert =
      juntaBarra({variavelAmbiente(VARIAVEL_DADOS_PROGRAMAS), PASTA_FORNECEDOR, PASTA_CERTIFICADO});
  // The driver may make the folder itself, so a failure here is left for it to meet.
  std::error_code erroPasta;
  std::filesystem::create_directories(plataforma::CaminhoNativo(dirCert), erroPasta);

  const std::string sCaminhoDriver = juntaBarra({stExecucao.Argumento(3), CAMINHO_DRIVER});
  std::string sErro;
  auto pDriver = plataforma::BibliotecaDinamica::Carregar(sCaminhoDriver, sErro);
  if (!pDriver) {
    return FalhaComLinha(stExecucao, ERRO_CARREGANDO_DLL, "Failed to load " + sCaminhoDriver + ": " + sErro);
  }

  // Both exports are found before either is called, so a driver of the wrong version registers nothing.
  void* pConfiguraCnpj = nullptr;
  void* pBuscaCertificado = nullptr;
  if (auto erro = AchaExportacao(stExecucao, *pDriver, sCaminhoDriver, EXPORTACAO_CNPJ, pConfiguraCnpj)) return erro;
  if (auto erro = AchaExportacao(stExecucao, *pDriver, sCaminhoDriver, EXPORTACAO_CERTIFICADO, pBuscaCertificado)) {
    return erro;
  }

  MantemCarregado(std::move(pDriver));
  // A registration that failed asks for no certificate.
  if (auto erro = ChamaDriver(EXPORTACAO_CNPJ, pConfiguraCnpj, {cnpj.c_str()})) return erro;
  return ChamaDriver(EXPORTACAO_CERTIFICADO, pBuscaCertificado, {endereco.c_str(), dirCert.c_str()});
}

}  // namespace instalador
