// What the end-to-end tests of InstaladorLoja share: a folder of its own per test with a copy of the
// program and its settings (the settings live beside the executable), runs of the real program, and the
// backend stand-in on loopback.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BackendSimulado.h"

namespace teste_instalador {

struct ResultadoExecucao {
  int iStatus = -1;
  std::string sSaida;
  std::string sErros;
};

// True when sTexto has the length of sMascara and agrees with it, where each '9' of the mask stands for
// any decimal digit ("9999/99/99" for a date).
bool SegueMascara(std::string_view sTexto, std::string_view sMascara);

std::string LeArquivo(const std::filesystem::path& sCaminho);
void GravaArquivo(const std::filesystem::path& sCaminho, const std::string& sConteudo);

class PastaInstalador {
 public:
  PastaInstalador();
  ~PastaInstalador();

  const std::filesystem::path& Caminho() const { return m_sPasta; }
  std::filesystem::path Arquivo(const std::string& sNome) const { return m_sPasta / sNome; }

  // appsettings.json pointing at sUrlBase.
  void ConfiguraUrl(const std::string& sUrlBase);

  // Runs the copied program with these arguments (after its name) in its folder; vAmbiente adds
  // variables ("NOME=valor"). Proxy and certificate variables of the machine are left out.
  ResultadoExecucao Executa(const std::vector<std::string>& vArgumentos,
                            const std::vector<std::string>& vAmbiente = {}) const;
  // Two runs started together; both results.
  std::pair<ResultadoExecucao, ResultadoExecucao> ExecutaJuntos(const std::vector<std::string>& vPrimeiro,
                                                                const std::vector<std::string>& vSegundo) const;
  // Runs the program after a shell command in its own shell (e.g. "ulimit -f 8" to limit its file size).
  ResultadoExecucao ExecutaApos(const std::string& sPreparo, const std::vector<std::string>& vArgumentos,
                                const std::vector<std::string>& vAmbiente = {}) const;
  // As Executa, as a user without privileges: as root, the program runs as "nobody", so that a file's
  // permissions hold for it as they do for a store's user (the folders it must write in are the test's
  // to open up).
  ResultadoExecucao ExecutaSemPrivilegios(const std::vector<std::string>& vArgumentos,
                                          const std::vector<std::string>& vAmbiente = {}) const;
  // A shell command run in the folder before the program, in the background (e.g. "sleep 1; rm x").
  ResultadoExecucao ExecutaComFundo(const std::string& sFundo, const std::vector<std::string>& vArgumentos) const;

 private:
  std::string Linha(const std::vector<std::string>& vArgumentos, const std::vector<std::string>& vAmbiente,
                    const std::string& sSufixo, const std::string& sPreparo = {},
                    const std::string& sLancador = "env") const;
  ResultadoExecucao Resultado(const std::string& sSufixo) const;

  std::filesystem::path m_sPasta;
};

// A fixture with a folder for the installer and a stand-in (HTTP) that knows the store 123 / "segredo".
class InstaladorE2E : public ::testing::Test {
 protected:
  static constexpr const char* CNPJ = "123";
  static constexpr const char* SENHA = "segredo";

  void SetUp() override;
  void TearDown() override;

  // Starts the stand-in (again) with these options; the store above is added.
  void IniciaBackend(backend_simulado::Opcoes stOpcoes = {});
  // Logs in with the known store and asserts success.
  void FazLogin();
  std::vector<backend_simulado::RequisicaoRegistrada> RequisicoesPara(const std::string& sFinal) const;

  PastaInstalador pasta;
  std::filesystem::path sPastaArquivos;
  std::unique_ptr<backend_simulado::BackendSimulado> pBackend;
};

}  // namespace teste_instalador
