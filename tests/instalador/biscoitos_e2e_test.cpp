// cookies.txt between runs: unusable and ill-shaped files, the lock file, the merge of two runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ambiente_instalador.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;

// One warning line: local date and time, a blank, the text with a cause between sAntes and sDepois.
bool EAviso(const std::string& sErros, const std::string& sAntes, const std::string& sDepois) {
  constexpr std::string_view MOMENTO = "9999/99/99 99:99:99 ";
  if (sErros.size() < MOMENTO.size() || !SegueMascara(std::string_view(sErros).substr(0, MOMENTO.size()), MOMENTO)) {
    return false;
  }
  const std::string_view sResto = std::string_view(sErros).substr(MOMENTO.size());
  // The 1 stands for the final line break, and the strict comparison demands at least one
  // character of cause: with "ab" before and ")" after, "abx)\n" has 5 characters against 4 and
  // passes, while "ab)\n" does not. The first line break must also be the last character, which
  // refuses a second line.
  return sResto.starts_with(sAntes) && sResto.ends_with(sDepois + "\n") &&
         sResto.size() > sAntes.size() + sDepois.size() + 1 && sResto.find('\n') == sResto.size() - 1;
}

// Anything other than "login" gives the download. The store's data are repeated as literals
// because the fixture's constants are protected and a free function cannot reach them.
std::vector<std::string> Verbo(const std::string& sVerbo) {
  if (sVerbo == "login") return {"login", "123", "segredo", "7"};
  return {"download", "nota.txt", "nota.txt"};
}

class BiscoitosNaoJson : public InstaladorE2E,
                         public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

// Every run that talks to the backend stops until the file is dealt with, and leaves no lock behind.
TEST_P(BiscoitosNaoJson, TerminaComStatus2) {
  const auto [pcVerbo, pcTexto] = GetParam();
  // The file is really served, so a download that wrongly went on could succeed and be caught by
  // the checks below.
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  GravaArquivo(pasta.Arquivo("cookies.txt"), pcTexto);
  const auto stResultado = pasta.Executa(Verbo(pcVerbo));
  EXPECT_EQ(stResultado.iStatus, 2);
  EXPECT_TRUE(stResultado.sErros.starts_with("cannot load cookies: cannot merge cookie data: ")) << stResultado.sErros;
  EXPECT_EQ(stResultado.sErros.find("Ocorreu um erro"), std::string::npos);
  // No request at all shows that the run stopped before its first contact with the backend; the
  // checks after it demand that the damaged file keeps its exact content.
  EXPECT_TRUE(pBackend->Requisicoes().empty());
  EXPECT_EQ(LeArquivo(pasta.Arquivo("cookies.txt")), pcTexto);
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt.lock")));
  EXPECT_FALSE(fs::exists(pasta.Arquivo("nota.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Verbos, BiscoitosNaoJson,
    ::testing::Combine(::testing::Values("login", "download"),
                       // cut short; a number no double holds, as a damaged file may carry; nested deeper
                       // than any cookie record, which once overflowed the stack
                       ::testing::Values("[{\"Name\":", "[{\"Name\":\"a\",\"Expires\":1e999}]",
                                         "[{\"Name\":\"a\",\"Value\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]")));

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the table; the text is the whole content of cookies.txt.
struct CasoForma {
  const char* pcNome;
  const char* pcTexto;
};

class BiscoitosForaDeForma : public InstaladorE2E, public ::testing::WithParamInterface<CasoForma> {};

// JSON of the wrong shape is dropped with a dated warning and the run goes on without cookies.
TEST_P(BiscoitosForaDeForma, AvisoEArmazemVazio) {
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  GravaArquivo(pasta.Arquivo("cookies.txt"), GetParam().pcTexto);
  const auto stResultado = pasta.Executa(Verbo("download"));
  EXPECT_EQ(stResultado.iStatus, 0);
  EXPECT_TRUE(EAviso(stResultado.sErros, "warning: discarding cookies in invalid format (error: ", ")"))
      << stResultado.sErros;
  // If the request never arrived, at(0) throws and the test fails instead of reading past an empty
  // list.
  EXPECT_EQ(RequisicoesPara("/Download/nota.txt").at(0).Cabecalho("Cookie"), "");
  // The cookies are discarded in memory only: a download must leave the ill-shaped file as it
  // found it.
  EXPECT_EQ(LeArquivo(pasta.Arquivo("cookies.txt")), GetParam().pcTexto);
}

// Every case parses as JSON and fails at a different depth: an object instead of a list, numbers
// instead of records, a text in the boolean Secure, and an Expires that is no date.
INSTANTIATE_TEST_SUITE_P(
    Tabela, BiscoitosForaDeForma,
    ::testing::Values(
        CasoForma{"Objeto", R"({"Name":"Sessao","Value":"x"})"}, CasoForma{"ListaDeNumeros", "[1,2]"},
        CasoForma{"TipoErrado",
                  R"([{"Name":"Sessao","Value":"x","Domain":"127.0.0.1","Path":"/","Secure":"nao","CanonicalHost":"127.0.0.1"}])"},
        CasoForma{"DataInvalida",
                  R"([{"Name":"Sessao","Value":"x","Domain":"127.0.0.1","Path":"/","Expires":"amanha","CanonicalHost":"127.0.0.1"}])"}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// Builds one record of cookies.txt by joining text, with no escaping, so the values must be free
// of quotes and backslashes. Creation and LastAccess are fixed; sHost fills CanonicalHost alone,
// and Domain stays 127.0.0.1.
std::string Registro(const std::string& sNome, const std::string& sValor, bool bPersistente, const std::string& sExpira,
                     const std::string& sAtualizado, const std::string& sHost = "127.0.0.1") {
  return R"({"Name":")" + sNome + R"(","Value":")" + sValor + R"(","Domain":"127.0.0.1","Path":"/","Secure":false,)" +
         R"("HttpOnly":false,"Persistent":)" + (bPersistente ? "true" : "false") + R"(,"HostOnly":true,"Expires":")" +
         sExpira + R"(","Creation":"2020-01-01T00:00:00Z","LastAccess":"2020-01-01T00:00:00Z","Updated":")" +
         sAtualizado + R"(","CanonicalHost":")" + sHost + R"("})";
}

// Of the four records only the first two may be sent: Vencido expired in 2001 and SemHost has an
// empty CanonicalHost. Valido and Sessao also carry dates with an offset and with a fraction of a
// second, which must be understood, since one unreadable date drops the list, as the DataInvalida
// case shows.
TEST_F(InstaladorE2E, BiscoitosDoArquivoVaoParaOBackendSalvoExpiradosESemHost) {
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  GravaArquivo(pasta.Arquivo("cookies.txt"),
               "[" + Registro("Valido", "1", true, "2999-01-01T00:00:00+03:00", "2020-01-01T00:00:00Z") + "," +
                   Registro("Sessao", "2", false, "9999-12-31T23:59:59Z", "2020-01-01T00:00:00.5Z") + "," +
                   Registro("Vencido", "3", true, "2001-01-01T00:00:00Z", "2020-01-01T00:00:00Z") + "," +
                   Registro("SemHost", "4", true, "2999-01-01T00:00:00Z", "2020-01-01T00:00:00Z", "") + "]\n");
  ASSERT_EQ(pasta.Executa(Verbo("download")).iStatus, 0);
  // The order of the cookies in the header is the engine's.
  const auto sCookie = RequisicoesPara("/Download/nota.txt").at(0).Cabecalho("Cookie");
  EXPECT_TRUE(sCookie == "Valido=1; Sessao=2" || sCookie == "Sessao=2; Valido=1") << sCookie;
}

// A record that another run wrote later than this run's reply wins; records this run lacks stay.
TEST_F(InstaladorE2E, SalvarMesclaComORegistroMaisNovoDoArquivo) {
  // The Updated dates decide: Sessao, dated 2999, beats the value from the login's reply, while
  // Loja123, dated 2020, loses to it and becomes 7. Outro must come through unchanged.
  GravaArquivo(pasta.Arquivo("cookies.txt"),
               "[" + Registro("Sessao", "do-futuro", false, "9999-12-31T23:59:59Z", "2999-01-01T00:00:00Z") + "," +
                   Registro("Outro", "fica", true, "2999-01-01T00:00:00Z", "2020-01-01T00:00:00Z") + "," +
                   Registro("Loja123", "antigo", true, "2999-01-01T00:00:00Z", "2020-01-01T00:00:00Z") + "]");
  FazLogin();
  std::map<std::string, std::string> mValores;
  for (const auto& j : nlohmann::json::parse(LeArquivo(pasta.Arquivo("cookies.txt")))) mValores[j["Name"]] = j["Value"];
  // Comparing the whole map also catches a cookie that should not be there.
  EXPECT_EQ(mValores, (std::map<std::string, std::string>{{"Sessao", "do-futuro"}, {"Outro", "fica"}, {"Loja123", "7"}}));
}

// The file is readable when the login opens the store and broken when it saves (another program wrote
// it while the backend was answering): the save goes on without it and says so.
TEST_F(InstaladorE2E, ArquivoIlegivelAoSalvarEIgnoradoComAviso) {
  const auto sArquivo = pasta.Arquivo("cookies.txt");
  pBackend->AoAtender(backend_simulado::Rota::Login, [sArquivo] { GravaArquivo(sArquivo, "quebrado"); });
  const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, 0);
  EXPECT_TRUE(EAviso(stResultado.sErros, "cannot read cookie file to merge it; ignoring it: ", ""))
      << stResultado.sErros;
  // That the file parses again shows the broken content was replaced; the two records are those a
  // login leaves, Sessao and Loja123.
  const auto jLista = nlohmann::json::parse(LeArquivo(pasta.Arquivo("cookies.txt")));
  EXPECT_EQ(jLista.size(), 2u);
}

TEST_F(InstaladorE2E, DoisLoginsAoMesmoTempoNaoPerdemNada) {
  pBackend->AdicionaLoja("456", "outra");
  // The file is kept between rounds, so the later ones merge into existing records while the first
  // starts without a file.
  for (int iRodada = 0; iRodada < 3; ++iRodada) {
    const auto [stPrimeiro, stSegundo] =
        pasta.ExecutaJuntos({"login", "123", "segredo", "7"}, {"login", "456", "outra", "8"});
    ASSERT_EQ(stPrimeiro.iStatus, 0) << stPrimeiro.sErros;
    ASSERT_EQ(stSegundo.iStatus, 0) << stSegundo.sErros;
    std::map<std::string, std::string> mValores;
    for (const auto& j : nlohmann::json::parse(LeArquivo(pasta.Arquivo("cookies.txt")))) mValores[j["Name"]] = j["Value"];
    EXPECT_EQ(mValores["Loja123"], "7");
    EXPECT_EQ(mValores["Loja456"], "8");
    const auto vSessoes = pBackend->SessoesEmitidas();
    // One session for each login: 2, 4 and 6 after the three rounds.
    ASSERT_EQ(vSessoes.size(), 2u * (iRodada + 1));
    const auto sSessao = mValores["Sessao"];
    // Both logins write the same Sessao cookie and timing decides which stays, so either of this
    // round's two sessions is right, but not one from an earlier round.
    EXPECT_TRUE(sSessao == vSessoes[vSessoes.size() - 1] || sSessao == vSessoes[vSessoes.size() - 2]) << sSessao;
    EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt.lock")));
  }
  std::vector<std::string> vRestos;
  for (const auto& entrada : fs::directory_iterator(pasta.Caminho())) vRestos.push_back(entrada.path().filename());
  // Directory order is unspecified, hence the sort; capitals come before small letters in byte
  // order. The exact list shows that no lock or temporary file is left over, the runs' own output
  // files having been removed by Resultado.
  std::sort(vRestos.begin(), vRestos.end());
  EXPECT_EQ(vRestos, (std::vector<std::string>{"InstaladorLoja", "appsettings.json", "cookies.txt", "servidos"}));
}

// A shell command that holds the cookie file's lock for iSegundos in the background, and returns once
// it holds it (flock(1) takes the same kind of lock as the installer).
std::string SeguraTrava(int iSegundos) {
  return "rm -f .travado; flock cookies.txt.lock sh -c 'touch .travado; sleep " + std::to_string(iSegundos) +
         "' </dev/null >/dev/null 2>&1 & while [ ! -e .travado ]; do sleep 0.01; done";
}

class TravaPresa : public InstaladorE2E, public ::testing::WithParamInterface<const char*> {};

// A lock held for more than 3 seconds stops the run as an unusable cookie file does.
TEST_P(TravaPresa, TerminaComStatus2) {
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  const auto stResultado = pasta.ExecutaApos(SeguraTrava(5), Verbo(GetParam()));
  EXPECT_EQ(stResultado.iStatus, 2);
  EXPECT_EQ(stResultado.sErros,
            "cannot load cookies: cannot lock cookie file: file locked for too long; giving up: "
            "Resource temporarily unavailable\n");
  EXPECT_TRUE(pBackend->Requisicoes().empty());
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt")));
}

INSTANTIATE_TEST_SUITE_P(Verbos, TravaPresa, ::testing::Values("login", "download"));

TEST_F(InstaladorE2E, TravaLiberadaAntesDe3SegundosEsperada) {
  const auto stResultado = pasta.ExecutaApos(SeguraTrava(1), {"login", CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  EXPECT_TRUE(fs::exists(pasta.Arquivo("cookies.txt")));
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt.lock")));
}

// What a login killed while it held the lock and wrote the new text leaves behind blocks nobody: the
// lock died with it, and the next run removes the half-written text.
TEST_P(TravaPresa, RestosDeUmaRodadaMortaNaoAtrapalham) {
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  GravaArquivo(pasta.Arquivo("cookies.txt.lock"), "");
  GravaArquivo(pasta.Arquivo("cookies.txt.novo"), "[{\"Name\":");
  const auto stResultado = pasta.Executa(Verbo(GetParam()));
  EXPECT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt.lock")));
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt.novo")));
}

}  // namespace
}  // namespace teste_instalador
