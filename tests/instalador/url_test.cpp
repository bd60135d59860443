// Backend addresses (RFC 3986 resolution against the base) and the slash join.
#include <gtest/gtest.h>

#include <sstream>

#include "instalador/InstaladorLoja.h"
#include "instalador/url.h"

namespace instalador {
namespace {

struct CasoUrl {
  const char* pcBase;
  const char* pcComando;
  const char* pcEsperado;
};

class MontaUrl : public ::testing::TestWithParam<CasoUrl> {};

TEST_P(MontaUrl, ResolveContraABase) {
  std::ostringstream oErros;
  // Starts with an empty base address, which Analisa fills in below; montaUrl reads it from there.
  Execucao stExecucao{{}, ".", Url{}, oErros};
  std::string sErro;
  ASSERT_TRUE(stExecucao.urlBase.Analisa(GetParam().pcBase, sErro)) << sErro;
  std::string sUrl;
  // The result is an error or nothing: an empty one means success, and the address is then in
  // sUrl.
  const auto erro = montaUrl(stExecucao, GetParam().pcComando, sUrl);
  ASSERT_FALSE(erro) << erro->sTexto;
  EXPECT_EQ(sUrl, GetParam().pcEsperado);
}

// The last segment of the base counts only if a slash follows it: "Login" against /api/ gives
// /api/Login, but "Config" against /api gives /Config. The base's query and fragment are dropped,
// a leading slash replaces the whole path, a full address replaces the base, and %20 is not
// escaped a second time.
INSTANTIATE_TEST_SUITE_P(
    Tabela, MontaUrl,
    ::testing::Values(CasoUrl{"http://h:8080/api/", "Login", "http://h:8080/api/Login"},
                      CasoUrl{"http://h:8080/api", "Config", "http://h:8080/Config"},
                      CasoUrl{"https://h/a/b/", "../certificado.zip", "https://h/a/certificado.zip"},
                      CasoUrl{"http://h/api/?q=1#x", "Login", "http://h/api/Login"},
                      CasoUrl{"http://h", "Login", "http://h/Login"},
                      CasoUrl{"http://h/api/", "/raiz", "http://h/raiz"},
                      CasoUrl{"http://h/api/", "http://outro/x", "http://outro/x"},
                      CasoUrl{"http://h/api/", "Download/a%20b.txt", "http://h/api/Download/a%20b.txt"}));

TEST(MontaUrl, FalhaComComandoMalFormadoOuBaseRelativa) {
  std::ostringstream oErros;
  Execucao stExecucao{{}, ".", Url{}, oErros};
  std::string sErro, sUrl;
  ASSERT_TRUE(stExecucao.urlBase.Analisa("http://h/api/", sErro));
  // Blanks and square brackets are refused, not escaped on the caller's behalf.
  EXPECT_TRUE(montaUrl(stExecucao, "a b", sUrl));
  EXPECT_TRUE(montaUrl(stExecucao, "x[1]", sUrl));
  // The same object takes a new base. The command is now a good one, so the failure can only come
  // from the base having no scheme or host.
  ASSERT_TRUE(stExecucao.urlBase.Analisa("api/", sErro));
  EXPECT_TRUE(montaUrl(stExecucao, "Login", sUrl));
}

TEST(MontaUrlArquivo, JuntaELimpaAntesDeResolver) {
  std::ostringstream oErros;
  Execucao stExecucao{{}, ".", Url{}, oErros};
  std::string sErro, sUrl;
  ASSERT_TRUE(stExecucao.urlBase.Analisa("http://h/api/", sErro));
  for (const auto& [sArquivo, sEsperado] :
       {std::pair<std::string, std::string>{"sub/../nota.txt", "http://h/api/Download/nota.txt"},
        {"./a//b.txt", "http://h/api/Download/a/b.txt"},
        {"../../fora.txt", "http://h/fora.txt"},
        {"/abs.txt", "http://h/api/Download/abs.txt"}}) {
    ASSERT_FALSE(montaUrlArquivo(stExecucao, "Download", sArquivo, sUrl)) << sArquivo;
    EXPECT_EQ(sUrl, sEsperado) << sArquivo;
  }
}

struct CasoJunta {
  // Views do not own their text; the table below fills them with literals, which last as long as
  // the program.
  std::vector<std::string_view> vPartes;
  const char* pcEsperado;
};

class JuntaBarra : public ::testing::TestWithParam<CasoJunta> {};

TEST_P(JuntaBarra, LimpaComoCaminhoDeBarras) { EXPECT_EQ(juntaBarra(GetParam().vPartes), GetParam().pcEsperado); }

// Empty parts are skipped, the rest is joined with slashes and then cleaned. "a" and "../.."
// become "a/../..", which leaves "..", while "a" and ".." cancel out to ".". Nothing climbs above
// a root, so "/.." is "/". A backslash is an ordinary character here and passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tabela, JuntaBarra,
    ::testing::Values(CasoJunta{{"C:\\Windows", "X.INI"}, "C:\\Windows/X.INI"},
                      CasoJunta{{"C:\\Cliente", "\\bin\\rvendrv.dll"}, "C:\\Cliente/\\bin\\rvendrv.dll"},
                      CasoJunta{{"a//b/", "./c/"}, "a/b/c"},
                      CasoJunta{{"", "a", ""}, "a"},
                      CasoJunta{{"/..", "x"}, "/x"},
                      CasoJunta{{"a", "../.."}, ".."},
                      CasoJunta{{"a", ".."}, "."},
                      CasoJunta{{"/", ""}, "/"},
                      CasoJunta{{"Download", "sub/../nota.txt"}, "Download/nota.txt"},
                      CasoJunta{{"Corvina", "certificado"}, "Corvina/certificado"}));

// The system join: the system's own separator, "\\" on Windows (the cookie file beside the program).
TEST(JuntaSistema, SeparadorDoSistema) {
#ifdef _WIN32
  EXPECT_EQ(juntaSistema("C:\\Loja", "cookies.txt"), "C:\\Loja\\cookies.txt");
  EXPECT_EQ(juntaSistema("C:\\Loja\\", "cookies.txt"), "C:\\Loja\\cookies.txt");
#else
  EXPECT_EQ(juntaSistema("/loja", "cookies.txt"), "/loja/cookies.txt");
  EXPECT_EQ(juntaSistema("/loja/", "cookies.txt"), "/loja/cookies.txt");
#endif
}

}  // namespace
}  // namespace instalador
