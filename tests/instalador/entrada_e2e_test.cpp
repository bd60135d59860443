// The start of a run: which verb a word selects, the settings file and the exit statuses.
#include <gtest/gtest.h>

#include "ambiente_instalador.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;

// pcErros is the whole expected error output, not a part of it; an empty string demands silence.
struct CasoVerbo {
  const char* pcNome;
  const char* pcVerbo;
  int iStatus;
  const char* pcErros;
  bool bLoginEnviado;
};

class VerboSelecionado : public InstaladorE2E, public ::testing::WithParamInterface<CasoVerbo> {};

// All the cases get the same login arguments, so only the verb decides the result. Counting the
// login requests tells a verb that did nothing from a login that worked, as both end with status 0
// and no output.
TEST_P(VerboSelecionado, StatusSaidaERequisicao) {
  const auto& stCaso = GetParam();
  const auto stResultado = pasta.Executa({stCaso.pcVerbo, CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, stCaso.iStatus);
  EXPECT_EQ(stResultado.sErros, stCaso.pcErros);
  EXPECT_EQ(stResultado.sSaida, "");
  EXPECT_EQ(RequisicoesPara("/Login").size(), stCaso.bLoginEnviado ? 1u : 0u);
}

// Blanks and tabs around the word are dropped and letter case is ignored, but a blank inside it is
// kept, so "log in" is not "login". A word that selects nothing, the empty one included, ends
// quietly with status 0.
INSTANTIATE_TEST_SUITE_P(
    Tabela, VerboSelecionado,
    ::testing::Values(CasoVerbo{"Minusculas", "login", 0, "", true},
                      CasoVerbo{"MaiusculasEBrancos", "  LOGIN \t", 0, "", true},
                      CasoVerbo{"CaixaMista", "LoGiN", 0, "", true},
                      CasoVerbo{"Desconhecido", "logout", 0, "", false},
                      CasoVerbo{"BrancoNoMeio", "log in", 0, "", false},
                      CasoVerbo{"Vazio", "", 0, "", false},
                      // Selected, and fails as every verb whose work this program does not carry yet.
                      CasoVerbo{"ConfiguraClientCfgEmMaiusculas", " CONFIGURACLIENTCFG ", 1, "Ocorreu um erro\n", false}),
    [](const auto& info) { return std::string(info.param.pcNome); });

struct CasoConfiguracao {
  const char* pcNome;
  const char* pcTexto;  // nullptr: no file
};

class ConfiguracaoInutilizavel : public InstaladorE2E, public ::testing::WithParamInterface<CasoConfiguracao> {};

// Even a verb that does nothing reads the settings first, and no file is touched when they are unusable.
TEST_P(ConfiguracaoInutilizavel, TerminaComStatus2) {
  const auto& stCaso = GetParam();
  // The file is removed first so that the nullptr case really runs without one; the other cases
  // then write their own text.
  fs::remove(pasta.Arquivo("appsettings.json"));
  if (stCaso.pcTexto) GravaArquivo(pasta.Arquivo("appsettings.json"), stCaso.pcTexto);
  // "nenhum" selects no verb and would end with 0 under good settings, so getting 2 shows that the
  // settings are read before the verb is looked at.
  for (const std::vector<std::string>& vArgumentos :
       {std::vector<std::string>{"nenhum"}, std::vector<std::string>{"login", CNPJ, SENHA, "7"},
        std::vector<std::string>{"download", "a.txt", "a.txt"}}) {
    const auto stResultado = pasta.Executa(vArgumentos);
    // Status 2 sets unusable settings apart from a failed verb, which ends with 1 and "Ocorreu um
    // erro". The message must be there, but its wording is left open.
    EXPECT_EQ(stResultado.iStatus, 2) << vArgumentos[0];
    EXPECT_NE(stResultado.sErros, "") << vArgumentos[0];
    EXPECT_EQ(stResultado.sErros.find("Ocorreu um erro"), std::string::npos);
  }
  EXPECT_TRUE(pBackend->Requisicoes().empty());
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt")));
  EXPECT_FALSE(fs::exists(pasta.Arquivo("a.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ConfiguracaoInutilizavel,
    ::testing::Values(CasoConfiguracao{"SemArquivo", nullptr},
                      CasoConfiguracao{"Vazio", ""},
                      CasoConfiguracao{"NaoJson", "UrlBackendInstaladorTef=http://127.0.0.1/"},
                      CasoConfiguracao{"JsonTruncado", R"({"UrlBackendInstaladorTef":"http://127.0.0.1/")"},
                      CasoConfiguracao{"Lista", R"(["http://127.0.0.1/"])"},
                      CasoConfiguracao{"MembroAusente", R"({"Url":"http://127.0.0.1/"})"},
                      CasoConfiguracao{"MembroComOutraCaixa", R"({"urlBackendInstaladorTef":"http://127.0.0.1/"})"},
                      CasoConfiguracao{"MembroNaoTexto", R"({"UrlBackendInstaladorTef":80})"},
                      CasoConfiguracao{"UrlMalFormada", R"({"UrlBackendInstaladorTef":"http://127.0.0.1/a b"})"},
                      CasoConfiguracao{"AninhadoDemais",
                                       R"({"UrlBackendInstaladorTef":"http://127.0.0.1/","x":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})"},
                      CasoConfiguracao{"MarcaDeOrdemDeBytes",
                                       "\xEF\xBB\xBF{\"UrlBackendInstaladorTef\":\"http://127.0.0.1/\"}"}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// " DOWNLOAD " with one argument gets the usage text too, so the verb is trimmed and folded before
// its arguments are counted. The status may be any value but 0, which means success, and 1, which
// means a failed verb.
TEST_F(InstaladorE2E, ArgumentosDeMenosTerminamComUsoEStatusNaoZero) {
  for (const std::vector<std::string>& vArgumentos :
       {std::vector<std::string>{}, std::vector<std::string>{"login", CNPJ, SENHA},
        std::vector<std::string>{" DOWNLOAD ", "a.txt"}}) {
    const auto stResultado = pasta.Executa(vArgumentos);
    EXPECT_NE(stResultado.iStatus, 0);
    EXPECT_NE(stResultado.iStatus, 1);
    EXPECT_NE(stResultado.sErros.find("uso: InstaladorLoja"), std::string::npos) << stResultado.sErros;
  }
  EXPECT_TRUE(pBackend->Requisicoes().empty());
}

// Help that was asked for is a success and goes to standard output, while the usage text after a
// wrong call goes to the error output with a failing status.
TEST_F(InstaladorE2E, AjudaVaiParaSaidaPadrao) {
  const auto stResultado = pasta.Executa({"--help"});
  EXPECT_EQ(stResultado.iStatus, 0);
  EXPECT_NE(stResultado.sSaida.find("login <cnpj> <senha> <pdv>"), std::string::npos);
  EXPECT_EQ(stResultado.sErros, "");
}

TEST_F(InstaladorE2E, ArgumentosAlemDoVerboSaoIgnorados) {
  EXPECT_EQ(pasta.Executa({"login", CNPJ, SENHA, "7", "extra", "mais"}).iStatus, 0);
}

// The base's last segment stays only when its path ends in "/".
TEST_F(InstaladorE2E, CaminhoDoLoginSegueABarraFinalDaBase) {
  // "Login" is resolved as a relative reference: with the base "/api" it replaces "api" and gives
  // "/Login", and with "/v1/api/?x=1" the query is dropped and the folder stays.
  for (const auto& [sBase, sCaminho] : {std::pair<std::string, std::string>{"/api/", "/api/Login"},
                                        std::pair<std::string, std::string>{"/api", "/Login"},
                                        std::pair<std::string, std::string>{"/v1/api/?x=1", "/v1/api/Login"}}) {
    pasta.ConfiguraUrl(pBackend->Url(sBase));
    ASSERT_EQ(pasta.Executa({"login", CNPJ, SENHA, "7"}).iStatus, 0);
    // The backend keeps the requests of the earlier rounds, so the last one is the login just
    // made.
    EXPECT_EQ(pBackend->Requisicoes().back().sCaminho, sCaminho) << sBase;
  }
}

// The settings are good here, so a name that cannot stand in an address is a failure of the verb,
// with status 1 rather than 2. It is found before anything is sent.
TEST_F(InstaladorE2E, ComandoQueNaoEUrlFalhaNoVerbo) {
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  const auto stResultado = pasta.Executa({"download", "nome com espaço.txt", "saida.txt"});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
  EXPECT_TRUE(pBackend->Requisicoes().empty());
}

// The stores' proxy comes from the environment, as for any other program there.
TEST_F(InstaladorE2E, ProxyDoAmbienteEUsado) {
  GravaArquivo(sPastaArquivos / "nota.txt", "pelo proxy");
  pasta.ConfiguraUrl("http://backend.invalid/api/");
  const auto stResultado =
      pasta.Executa({"download", "nota.txt", "nota.txt"}, {"http_proxy=" + pBackend->Url("")});
  ASSERT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  EXPECT_EQ(LeArquivo(pasta.Arquivo("nota.txt")), "pelo proxy");
  ASSERT_EQ(pBackend->Requisicoes().size(), 1u);
  // The Host header still names the backend that was asked for, not the proxy that took the
  // request.
  EXPECT_EQ(pBackend->Requisicoes()[0].Cabecalho("Host"), "backend.invalid");
}

}  // namespace
}  // namespace teste_instalador
