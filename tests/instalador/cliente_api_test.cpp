// The HTTP client refuses to send a request that the library could not set up as asked.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include "instalador/apiclient.h"

namespace instalador {
namespace {

// libcurl takes no text option over 8,000,000 bytes: the one case where a setting can be refused on any
// build of the library, and so a stand-in for an option that an older library lacks.
const std::string TEXTO_LONGO_DEMAIS(8000001, 'a');

TEST(ClienteApi, EnderecoRecusadoPelaBibliotecaNaoEnviaNada) {
  ArmazemBiscoitos armazem;
  ClienteApi cliente(armazem, std::chrono::seconds(1));
  RespostaHttp stResposta;
  const auto erro = cliente.Get("http://127.0.0.1:9/" + TEXTO_LONGO_DEMAIS, stResposta);
  ASSERT_TRUE(erro);
  EXPECT_TRUE(erro->sTexto.starts_with("HTTP client refused option CURLOPT_URL: ")) << erro->sTexto;
  EXPECT_EQ(stResposta.iStatus, 0);
}

// A cookie the engine refuses would silently be missing from the request: the request fails instead.
TEST(ClienteApi, BiscoitoRecusadoPelaBibliotecaFalhaAntesDeEnviar) {
  ArmazemBiscoitos armazem;
  Biscoito stBiscoito;
  stBiscoito.sNome = "Sessao";
  stBiscoito.sValor = TEXTO_LONGO_DEMAIS;
  stBiscoito.sDominio = stBiscoito.sHostCanonico = "127.0.0.1";
  stBiscoito.sCaminho = "/";
  stBiscoito.bSoHost = true;
  stBiscoito.tExpira = EXPIRA_SESSAO;
  armazem.Mescla({stBiscoito});
  ClienteApi cliente(armazem, std::chrono::seconds(1));
  RespostaHttp stResposta;
  const auto erro = cliente.Get("http://127.0.0.1:9/", stResposta);
  ASSERT_TRUE(erro);
  EXPECT_TRUE(erro->sTexto.starts_with("HTTP client refused option CURLOPT_COOKIELIST: ")) << erro->sTexto;
}

// The HTTP library the program is linked with (the system's on Linux, one built from Debian's sources for
// Windows) has TLS and guards domain cookies with the public suffix list, as the cookie store's rules ask.
TEST(ClienteApi, BibliotecaComTlsEListaDeSufixosPublicos) {
  const curl_version_info_data* pInfo = curl_version_info(CURLVERSION_NOW);
  EXPECT_TRUE(pInfo->features & CURL_VERSION_SSL) << pInfo->version;
  EXPECT_TRUE(pInfo->features & CURL_VERSION_PSL) << pInfo->version;
}

}  // namespace
}  // namespace instalador
