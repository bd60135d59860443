// The cookie records: their times, their lines for the HTTP client's engine, merging and absorbing.
#include <gtest/gtest.h>

#include <sstream>

#include "instalador/biscoitos.h"

namespace instalador {
namespace {

// Checks how cookie records turn into text and back, and how a store of them joins copies of
// different age. Times pass through leRfc3339 and formataRfc3339 as UTC seconds plus nanoseconds,
// single cookies through linhaNetscape and biscoitoDeLinhaNetscape, and a whole store through
// TextoArquivo and leTextoBiscoitos. Exemplo builds the base record that the cookie tests then
// alter. Mescla compares tAtualizado and Absorve stamps it, so the tests set these instants by
// hand and read no clock.
struct CasoMomento {
  const char* pcTexto;
  std::int64_t iSegundos;
  std::uint32_t iNanos;
  const char* pcEscrito;  // as written back (UTC)
};

class Rfc3339 : public ::testing::TestWithParam<CasoMomento> {};

TEST_P(Rfc3339, LidoEEscritoEmUtc) {
  const auto tLido = leRfc3339(GetParam().pcTexto);
  ASSERT_TRUE(tLido) << GetParam().pcTexto;
  EXPECT_EQ(tLido->iSegundos, GetParam().iSegundos);
  EXPECT_EQ(tLido->iNanos, GetParam().iNanos);
  EXPECT_EQ(formataRfc3339(*tLido), GetParam().pcEscrito);
}

// The offset is subtracted to reach UTC: 10:00:00.5 at -03:00 becomes 13:00:00.5Z, and 23:59:59 at
// +01:30 becomes 22:29:59Z. Nanoseconds count upwards even before 1970, so one nanosecond after
// 23:59:59 on 1969-12-31 is second -1 with nano 1. Trailing zeros of the fraction are not written:
// 500000000 gives ".5".
INSTANTIATE_TEST_SUITE_P(
    Tabela, Rfc3339,
    ::testing::Values(CasoMomento{"1970-01-01T00:00:00Z", 0, 0, "1970-01-01T00:00:00Z"},
                      CasoMomento{"9999-12-31T23:59:59Z", 253402300799, 0, "9999-12-31T23:59:59Z"},
                      CasoMomento{"2024-03-05T10:00:00.5-03:00", 1709643600, 500000000, "2024-03-05T13:00:00.5Z"},
                      CasoMomento{"2024-02-29T23:59:59.123456789+01:30", 1709245799, 123456789,
                                  "2024-02-29T22:29:59.123456789Z"},
                      CasoMomento{"1969-12-31T23:59:59.000000001Z", -1, 1, "1969-12-31T23:59:59.000000001Z"},
                      CasoMomento{"0001-01-01T00:00:00Z", -62135596800, 0, "0001-01-01T00:00:00Z"}));

// A plain TEST may share the name Rfc3339 because the parameterised suite is registered as
// "Tabela/Rfc3339".
TEST(Rfc3339, TextosRecusados) {
  // Each text breaks one rule: the time and the zone are required, "T" separates date and time,
  // the day must exist in its month, hours end at 23, a fraction has one to nine digits, the
  // offset needs its colon, and nothing may follow the zone.
  for (const char* pcTexto : {"", "2024-03-05", "2024-03-05T10:00:00", "2024-03-05 10:00:00Z", "2024-02-30T00:00:00Z",
                              "2024-03-05T24:00:00Z", "2024-03-05T10:00:00.Z", "2024-03-05T10:00:00.1234567891Z",
                              "2024-03-05T10:00:00+0300", "2024-03-05T10:00:00Zx"}) {
    EXPECT_FALSE(leRfc3339(pcTexto)) << pcTexto;
  }
}

// Dates past what four-digit years hold (a huge Max-Age, a record read with a negative offset) are written
// as the last date the file holds, and the first one for the other end: whatever is written reads back.
TEST(Rfc3339, DatasForaDoFormatoEscritasNoLimiteQueSeLe) {
  struct Caso {
    Instante tMomento;
    const char* pcEscrito;
  };
  // Only instants outside the range are moved: 253402300799 is the last second of year 9999 and
  // keeps its fraction ".5", while the next second falls back to 23:59:59Z with no fraction. At
  // the other end -62167219200 is the start of year 0, and one second less is written as that same
  // start.
  constexpr Caso CASOS[] = {
      {{253402300799 + 3600, 0}, "9999-12-31T23:59:59Z"},  // 9999-12-31T23:59:59-01:00
      {{253402300800, 0}, "9999-12-31T23:59:59Z"},
      {{1700000000 + 9999999999999, 0}, "9999-12-31T23:59:59Z"},
      {{INT64_MAX, 999999999}, "9999-12-31T23:59:59Z"},
      {{253402300799, 500000000}, "9999-12-31T23:59:59.5Z"},
      {{-62167219200, 0}, "0000-01-01T00:00:00Z"},
      {{-62167219201, 0}, "0000-01-01T00:00:00Z"},
      {{INT64_MIN, 0}, "0000-01-01T00:00:00Z"},
  };
  for (const auto& stCaso : CASOS) {
    const std::string sEscrito = formataRfc3339(stCaso.tMomento);
    EXPECT_EQ(sEscrito, stCaso.pcEscrito) << stCaso.tMomento.iSegundos;
    // The written text must be readable again, since a date with a five-digit year would make the
    // next reading of the file fail.
    EXPECT_TRUE(leRfc3339(sEscrito)) << sEscrito;
  }
}

TEST(LeTextoBiscoitos, NumeroGrandeDemaisEErroDeLeituraSemExcecao) {
  LeituraBiscoitos stLeitura;
  // 1e999 is well-formed JSON but exceeds the range of a double. The reader must report it through
  // sErroJson and return no records, so callers need no try block.
  EXPECT_NO_THROW(stLeitura = leTextoBiscoitos("[{\"Name\":\"a\",\"Expires\":1e999}]"));
  EXPECT_FALSE(stLeitura.sErroJson.empty());
  EXPECT_TRUE(stLeitura.vRegistros.empty());
}

Biscoito Exemplo(std::string sNome, bool bSoHost, bool bPersistente) {
  Biscoito b;
  b.sNome = std::move(sNome);
  b.sValor = "v=1";
  b.sDominio = "exemplo.test";
  b.sCaminho = "/api";
  b.bSeguro = true;
  // One argument drives two fields, so a host-only cookie is not HttpOnly and a domain cookie is.
  // Two calls therefore cover both forms of the Netscape line.
  b.bHttpOnly = !bSoHost;
  b.bSoHost = bSoHost;
  b.bPersistente = bPersistente;
  // The 250 nanoseconds have no place in a Netscape line, which holds whole seconds.
  b.tExpira = bPersistente ? Instante{1900000000, 250} : EXPIRA_SESSAO;
  b.sHostCanonico = "exemplo.test";
  return b;
}

TEST(LinhaNetscape, FormasDoMotorDeBiscoitos) {
  EXPECT_EQ(linhaNetscape(Exemplo("a", true, true)), "exemplo.test\tFALSE\t/api\tTRUE\t1900000000\ta\tv=1");
  // A domain cookie gets a leading dot and TRUE in the second field. A session cookie has expiry 0
  // in the line, not the seconds of EXPIRA_SESSAO.
  EXPECT_EQ(linhaNetscape(Exemplo("b", false, false)), "#HttpOnly_.exemplo.test\tTRUE\t/api\tTRUE\t0\tb\tv=1");
  auto stTab = Exemplo("c", true, true);
  // The tab separates the fields of the line, so a value that holds one would be split on reading;
  // no line is given instead.
  stTab.sValor = "a\tb";
  EXPECT_FALSE(linhaNetscape(stTab));
}

// The engine reads a line that begins with "#" as a comment, or with "#HttpOnly_" as the mark of an
// HttpOnly cookie: a cookie of its own host whose domain begins so has no line that reads back as it.
TEST(LinhaNetscape, DominioComCerquilhaSoDoHostNaoTemLinha) {
  for (const char* pcDominio : {"#x", "#HttpOnly_exemplo.test", ".#x"}) {
    auto stBiscoito = Exemplo("a", true, false);
    stBiscoito.sDominio = pcDominio;
    EXPECT_FALSE(linhaNetscape(stBiscoito)) << pcDominio;
  }
  // A domain cookie can carry the same "#x", because its dot comes first: the line starts
  // "#HttpOnly_.#x", and reading takes off the mark and then the dot.
  auto stDeDominio = Exemplo("a", false, false);
  stDeDominio.sDominio = "#x";
  const auto stVolta = biscoitoDeLinhaNetscape(*linhaNetscape(stDeDominio));
  ASSERT_TRUE(stVolta);
  EXPECT_EQ(stVolta->sDominio, "#x");
  EXPECT_FALSE(stVolta->bSoHost);
}

TEST(LinhaNetscape, IdaEVolta) {
  for (const auto& stOriginal : {Exemplo("a", true, true), Exemplo("b", false, false)}) {
    const auto stVolta = biscoitoDeLinhaNetscape(*linhaNetscape(stOriginal));
    ASSERT_TRUE(stVolta);
    EXPECT_EQ(stVolta->sNome, stOriginal.sNome);
    EXPECT_EQ(stVolta->sValor, stOriginal.sValor);
    EXPECT_EQ(stVolta->sDominio, stOriginal.sDominio);
    EXPECT_EQ(stVolta->sCaminho, stOriginal.sCaminho);
    EXPECT_EQ(stVolta->bSeguro, stOriginal.bSeguro);
    EXPECT_EQ(stVolta->bHttpOnly, stOriginal.bHttpOnly);
    EXPECT_EQ(stVolta->bSoHost, stOriginal.bSoHost);
    EXPECT_EQ(stVolta->bPersistente, stOriginal.bPersistente);
    // Only the seconds are compared, as the nanoseconds are lost in the line. For the session
    // cookie this also shows that 0 is read back as EXPIRA_SESSAO.
    EXPECT_EQ(stVolta->tExpira.iSegundos, stOriginal.tExpira.iSegundos);
    EXPECT_EQ(stVolta->sHostCanonico, "exemplo.test");
  }
  // The canonical host is the domain in small letters.
  EXPECT_EQ(biscoitoDeLinhaNetscape("Exemplo.TEST\tFALSE\t/\tFALSE\t0\tn\t")->sHostCanonico, "exemplo.test");
  // An empty last field is an empty value and not a failed reading; an expiry that is no number,
  // or a line with too few fields, gives no cookie.
  EXPECT_EQ(biscoitoDeLinhaNetscape("h\tFALSE\t/\tFALSE\t0\tn\t")->sValor, "");
  EXPECT_FALSE(biscoitoDeLinhaNetscape("h\tFALSE\t/\tFALSE\tnunca\tn\tv"));
  EXPECT_FALSE(biscoitoDeLinhaNetscape("h\tFALSE\t/\tFALSE"));
}

TEST(ArmazemBiscoitos, MesclaFicaComORegistroAtualizadoPorUltimo) {
  ArmazemBiscoitos armazem;
  auto stNaMemoria = Exemplo("a", true, false);
  stNaMemoria.sValor = "memoria";
  stNaMemoria.tAtualizado = {2000, 0};
  armazem.Mescla({stNaMemoria});

  auto stMaisVelho = stNaMemoria;
  stMaisVelho.sValor = "velho";
  // One nanosecond older than the copy in memory, so it loses although it arrives later. Further
  // down {2000, 1} wins by a single nanosecond.
  stMaisVelho.tAtualizado = {1999, 999999999};
  auto stOutro = Exemplo("b", true, false);
  armazem.Mescla({stMaisVelho, stOutro});
  ASSERT_EQ(armazem.Biscoitos().size(), 2u);
  EXPECT_EQ(armazem.Biscoitos()[0].sValor, "memoria");

  auto stMaisNovo = stNaMemoria;
  stMaisNovo.sValor = "novo";
  stMaisNovo.tAtualizado = {2000, 1};
  armazem.Mescla({stMaisNovo});
  EXPECT_EQ(armazem.Biscoitos()[0].sValor, "novo");

  // The same name under another path is another cookie.
  auto stOutroCaminho = stNaMemoria;
  stOutroCaminho.sCaminho = "/outro";
  armazem.Mescla({stOutroCaminho});
  EXPECT_EQ(armazem.Biscoitos().size(), 3u);
}

TEST(ArmazemBiscoitos, AbsorveCarimbaMudancasEVenceOsRemovidos) {
  ArmazemBiscoitos armazem;
  auto stIgual = Exemplo("igual", true, true);
  stIgual.tCriacao = stIgual.tAtualizado = {100, 0};
  auto stMuda = Exemplo("muda", true, true);
  stMuda.tCriacao = stMuda.tAtualizado = {100, 0};
  auto stSome = Exemplo("some", true, true);
  armazem.Mescla({stIgual, stMuda, stSome});

  auto stMudado = stMuda;
  stMudado.sValor = "outro";
  const Instante tAgora{5000, 7};
  // Absorve takes the client's full list: "igual" comes back untouched, "muda" with another value,
  // "novo" for the first time, and "some" is left out.
  armazem.Absorve({stIgual, stMudado, Exemplo("novo", true, false)}, tAgora);

  std::map<std::string, Biscoito> mPorNome;
  for (const auto& b : armazem.Biscoitos()) mPorNome[b.sNome] = b;
  // This must come before the lookups below, because operator[] on a map adds an empty record for
  // a name that is not there.
  ASSERT_EQ(mPorNome.size(), 4u);
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(mPorNome["igual"].tAtualizado, (Instante{100, 0}));
  EXPECT_EQ(mPorNome["muda"].tAtualizado, tAgora);
  EXPECT_EQ(mPorNome["muda"].tCriacao, (Instante{100, 0}));
  EXPECT_EQ(mPorNome["muda"].sValor, "outro");
  EXPECT_EQ(mPorNome["novo"].tCriacao, tAgora);
  // Gone from the client: kept as expired so that an older copy in the file does not come back.
  EXPECT_TRUE(mPorNome["some"].Expirado(tAgora));
  EXPECT_EQ(mPorNome["some"].tAtualizado, tAgora);
}

TEST(LeTextoBiscoitos, PulaRegistrosSemHostCanonicoEIgnoraMembrosDesconhecidos) {
  // Records "b" and "c" are dropped without an error, one having no CanonicalHost and the other an
  // empty one.
  const auto stLeitura = leTextoBiscoitos(
      R"([{"Name":"a","CanonicalHost":"h","Extra":[1]},{"Name":"b"},{"Name":"c","CanonicalHost":""}])");
  EXPECT_TRUE(stLeitura.sErroJson.empty());
  EXPECT_TRUE(stLeitura.sErroForma.empty());
  ASSERT_EQ(stLeitura.vRegistros.size(), 1u);
  EXPECT_EQ(stLeitura.vRegistros[0].sNome, "a");
}

TEST(ArmazemBiscoitos, TextoDoArquivoEmUmaLinha) {
  ArmazemBiscoitos armazem;
  auto b = Exemplo("s", true, false);
  b.tCriacao = b.tUltimoAcesso = b.tAtualizado = {1709643600, 500000000};
  armazem.Mescla({b});
  EXPECT_EQ(armazem.TextoArquivo(),
            R"([{"Name":"s","Value":"v=1","Domain":"exemplo.test","Path":"/api","Secure":true,"HttpOnly":false,)"
            R"("Persistent":false,"HostOnly":true,"Expires":"9999-12-31T23:59:59Z",)"
            R"("Creation":"2024-03-05T13:00:00.5Z","LastAccess":"2024-03-05T13:00:00.5Z",)"
            R"("Updated":"2024-03-05T13:00:00.5Z","CanonicalHost":"exemplo.test"}])"
            "\n");
}

// The session of a login whose cookie lives "for ever" must survive the next run's reading.
TEST(ArmazemBiscoitos, ExpiracaoMuitoDistanteVoltaNaLeitura) {
  ArmazemBiscoitos armazem;
  auto b = Exemplo("longo", true, true);
  b.tExpira = {1700000000 + 9999999999999, 0};
  armazem.Mescla({b, Exemplo("sessao", true, false)});
  const auto stLeitura = leTextoBiscoitos(armazem.TextoArquivo());
  EXPECT_EQ(stLeitura.sErroJson, "");
  EXPECT_EQ(stLeitura.sErroForma, "");
  ASSERT_EQ(stLeitura.vRegistros.size(), 2u);
  // Both cookies are written with the same Expires, 9999-12-31T23:59:59Z, so only the Persistent
  // member tells the long-lived one from the session one.
  EXPECT_TRUE(stLeitura.vRegistros[0].bPersistente);
  EXPECT_EQ(stLeitura.vRegistros[0].tExpira.iSegundos, 253402300799);
}

}  // namespace
}  // namespace instalador
