// The verb "configurapdv" end to end: the real program loading the driver stand-in from the client's bin
// folder, the calls it makes and the lines it writes when the driver or an export is missing.
#include <gtest/gtest.h>

#include "ambiente_instalador.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;

class ConfiguraPdvE2E : public InstaladorE2E {
 protected:
  void SetUp() override {
    InstaladorE2E::SetUp();
    sCliente = pasta.Caminho() / "cliente";
    sRegistro = pasta.Caminho() / "chamadas.txt";
    fs::create_directories(sCliente / "bin");
  }

  void InstalaDriver(const char* pcBiblioteca) const {
    fs::copy_file(pcBiblioteca, sCliente / "bin" / "librvendrv.so");
  }
  // The driver's path as the installer builds it, and the file that stands for it here.
  std::string CaminhoDriver() const { return sCliente.string() + "/\\bin\\rvendrv.dll"; }
  std::string ArquivoDriver() const { return sCliente.string() + "//bin/librvendrv.so"; }

  ResultadoExecucao Executa(const std::string& sCnpj, std::vector<std::string> vAmbiente) const {
    vAmbiente.push_back("DRIVER_PDV_REGISTRO=" + sRegistro.string());
    return pasta.Executa({"configurapdv", sCnpj, sCliente.string()}, vAmbiente);
  }

  fs::path sCliente, sRegistro;
};

struct CasoRegistro {
  const char* pcNome;
  const char* pcCnpj;
  bool bComProgramData;
};

class ChamadasDoDriver : public ConfiguraPdvE2E, public ::testing::WithParamInterface<CasoRegistro> {};

// The CNPJ goes to the driver as it came, then the certificate's address and folder; the folder exists
// before the driver is called. Without ProgramData the folder is relative to the current directory.
TEST_P(ChamadasDoDriver, AsDuasNaOrdemComSeusTextos) {
  const auto& stCaso = GetParam();
  InstalaDriver(DRIVER_PDV);
  const fs::path sProgramData = pasta.Caminho() / "ProgramData";
  std::vector<std::string> vAmbiente;
  if (stCaso.bComProgramData) vAmbiente.push_back("ProgramData=" + sProgramData.string());
  const std::string sPastaCertificado =
      stCaso.bComProgramData ? sProgramData.string() + "/Corvina/certificado" : "Corvina/certificado";

  const auto stResultado = Executa(stCaso.pcCnpj, vAmbiente);
  EXPECT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  EXPECT_EQ(stResultado.sErros, "");
  EXPECT_EQ(LeArquivo(sRegistro), std::string("ConfiguraCNPJEstabelecimento [") + stCaso.pcCnpj + "]\n" +
                                      "BuscaCertificado [" + pBackend->Url("/api/certificado.zip") + "] [" +
                                      sPastaCertificado + "]\n");
  // The stand-in leaves a note in the folder, which had to exist when it was called.
  EXPECT_EQ(LeArquivo(pasta.Caminho() / sPastaCertificado / "certificado-pedido.txt"),
            pBackend->Url("/api/certificado.zip") + "\n");
  EXPECT_TRUE(pBackend->Requisicoes().empty());
}

INSTANTIATE_TEST_SUITE_P(Tabela, ChamadasDoDriver,
                         ::testing::Values(CasoRegistro{"CnpjComPontuacao", "12.345.678/0001-99", true},
                                           CasoRegistro{"CnpjVazio", "", true},
                                           CasoRegistro{"SemProgramData", "12345678000199", false}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// A driver reports a failure through the system's last error: the verb fails there, and a registration
// that failed asks for no certificate.
TEST_F(ConfiguraPdvE2E, FalhaQueODriverSinaliza) {
  InstalaDriver(DRIVER_PDV);
  for (const char* pcFalha : {"ConfiguraCNPJEstabelecimento", "BuscaCertificado"}) {
    fs::remove(sRegistro);
    const auto stResultado = Executa("123", {"ProgramData=" + (pasta.Caminho() / "pd").string(),
                                             std::string("DRIVER_PDV_FALHA=") + pcFalha, "DRIVER_PDV_ERRO=5"});
    EXPECT_EQ(stResultado.iStatus, 1) << pcFalha;
    EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
    const std::string sChamadas = LeArquivo(sRegistro);
    EXPECT_TRUE(sChamadas.starts_with("ConfiguraCNPJEstabelecimento [123]\n")) << sChamadas;
    EXPECT_EQ(sChamadas.find("BuscaCertificado") != std::string::npos, std::string_view(pcFalha) == "BuscaCertificado");
  }
}

TEST_F(ConfiguraPdvE2E, DriverAusente) {
  const auto stResultado = Executa("123", {"ProgramData=" + (pasta.Caminho() / "pd").string()});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Erro carregando dll do client:  Failed to load " + CaminhoDriver() + ": " +
                                    ArquivoDriver() + ": cannot open shared object file: No such file or directory\n"
                                    "Ocorreu um erro\n");
  // The certificate folder is made before the driver is looked for.
  EXPECT_TRUE(fs::is_directory(pasta.Caminho() / "pd" / "Corvina" / "certificado"));
  EXPECT_FALSE(fs::exists(sRegistro));
}

TEST_F(ConfiguraPdvE2E, ExportacaoAusenteNadaEChamado) {
  InstalaDriver(DRIVER_PDV_SEM_BUSCA);
  const auto stResultado = Executa("123", {"ProgramData=" + (pasta.Caminho() / "pd").string()});
  EXPECT_EQ(stResultado.iStatus, 1);
  const std::string sInicio = "Erro carregando metodo BuscaCertificado:  Failed to find BuscaCertificado procedure in " +
                              CaminhoDriver() + ": ";
  EXPECT_TRUE(stResultado.sErros.starts_with(sInicio)) << stResultado.sErros;
  EXPECT_TRUE(stResultado.sErros.ends_with(": undefined symbol: BuscaCertificado\nOcorreu um erro\n"))
      << stResultado.sErros;
  // ConfiguraCNPJEstabelecimento was found, and not called.
  EXPECT_FALSE(fs::exists(sRegistro));
}

}  // namespace
}  // namespace teste_instalador
