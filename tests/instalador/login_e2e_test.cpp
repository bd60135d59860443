// The verb "login": the body it sends, how it takes the backend's answer, what it keeps in cookies.txt.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ambiente_instalador.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;
using backend_simulado::Rota;

// Text that is not JSON makes parse throw, and the throw ends the calling test as a failure.
nlohmann::json Biscoitos(const PastaInstalador& pasta) {
  return nlohmann::json::parse(LeArquivo(pasta.Arquivo("cookies.txt")));
}

// Gives the first entry with that name, or null when there is none. The pointer leads into jLista,
// so the list must stay alive while it is used: callers keep the parsed list in a variable and
// never pass a temporary.
const nlohmann::json* Biscoito(const nlohmann::json& jLista, const std::string& sNome) {
  for (const auto& jBiscoito : jLista) {
    if (jBiscoito.value("Name", "") == sNome) return &jBiscoito;
  }
  return nullptr;
}

TEST_F(InstaladorE2E, CorpoDoLoginByteAByte) {
  const std::string sSenha = "a<b>&c\"d\\e/f \xE2\x80\xA8\xE2\x80\xA9\xC3\xA9\t";
  pBackend->AdicionaLoja(CNPJ, sSenha);
  // "+0042" has to arrive as the bare number 42, so the sign and the leading zeros are lost in
  // parsing and the argument's text is not copied into the body.
  ASSERT_EQ(pasta.Executa({"login", CNPJ, sSenha, "+0042"}).iStatus, 0);
  const auto vLogins = RequisicoesPara("/Login");
  ASSERT_EQ(vLogins.size(), 1u);
  EXPECT_EQ(vLogins[0].sMetodo, "POST");
  EXPECT_EQ(vLogins[0].Cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(vLogins[0].sCorpo,
            "{\"cnpj\":\"123\",\"pdv\":42,\"senha\":\"a\\u003cb\\u003e\\u0026c\\\"d\\\\e/f "
            "\\u2028\\u2029\xC3\xA9\\t\"}");
}

TEST_F(InstaladorE2E, PdvNegativoVaiComoNumero) {
  ASSERT_EQ(pasta.Executa({"login", CNPJ, SENHA, "-7"}).iStatus, 0);
  EXPECT_EQ(RequisicoesPara("/Login").at(0).sCorpo, R"({"cnpj":"123","pdv":-7,"senha":"segredo"})");
}

// The number is checked before the cookie store is opened: a broken cookie file does not matter yet.
TEST_F(InstaladorE2E, PdvInvalidoFalhaSemRequisicaoNemBiscoitos) {
  // Trailing text, a leading blank, no text at all, and 2147483648, which is one above the largest
  // 32-bit signed value.
  for (const char* pcPdv : {"12a", " 7", "", "2147483648"}) {
    GravaArquivo(pasta.Arquivo("cookies.txt"), "isto não é JSON");
    const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, pcPdv});
    EXPECT_EQ(stResultado.iStatus, 1) << pcPdv;
    EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n") << pcPdv;
    EXPECT_EQ(LeArquivo(pasta.Arquivo("cookies.txt")), "isto não é JSON");
  }
  EXPECT_TRUE(pBackend->Requisicoes().empty());
}

class LoginRecusado : public InstaladorE2E, public ::testing::WithParamInterface<int> {};

// Any status but 200 is a refusal, and the cookies of the previous login stay.
TEST_P(LoginRecusado, MensagemPropriaEBiscoitosIntactos) {
  // A first login that succeeds puts a cookie file in place; without it there would be nothing for
  // the refused login to leave intact.
  FazLogin();
  const std::string sAntes = LeArquivo(pasta.Arquivo("cookies.txt"));
  pBackend->ForcaStatus(Rota::Login, GetParam());
  const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Usuario ou senha invalidos\n");
  EXPECT_EQ(stResultado.sSaida, "");
  EXPECT_EQ(LeArquivo(pasta.Arquivo("cookies.txt")), sAntes);
}

// 201 is here because it is a success code in HTTP and still has to be refused.
INSTANTIATE_TEST_SUITE_P(Status, LoginRecusado, ::testing::Values(201, 401, 403, 404, 500));

TEST_F(InstaladorE2E, SenhaErradaNaoApareceEmLugarNenhum) {
  const std::string sSenha = "senha-que-nao-pode-aparecer";
  const auto stResultado = pasta.Executa({"login", CNPJ, sSenha, "7"});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Usuario ou senha invalidos\n");
  // No login came before this one, so a refused login must not even create the file.
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt")));
  // Looks at the direct entries of the folder, whatever their names, so that a log or a temporary
  // file holding the password would be caught too.
  for (const auto& entrada : fs::directory_iterator(pasta.Caminho())) {
    if (entrada.path().filename() == "InstaladorLoja") continue;
    EXPECT_EQ(LeArquivo(entrada.path()).find(sSenha), std::string::npos) << entrada.path();
  }
}

TEST_F(InstaladorE2E, BackendForaDoArFalhaSemTocarBiscoitos) {
  FazLogin();
  const std::string sAntes = LeArquivo(pasta.Arquivo("cookies.txt"));
  // Stopped only after the first login, so that the cookie file exists. The message expected below
  // is the general one, which tells a failed exchange apart from a refused password.
  pBackend->Para();
  const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
  EXPECT_EQ(LeArquivo(pasta.Arquivo("cookies.txt")), sAntes);
}

// The login has ten seconds for the whole exchange.
TEST_F(InstaladorE2E, LoginSemRespostaEm10SegundosFalha) {
  // One and a half seconds beyond the limit, so a slightly late timer does not let the answer in.
  pBackend->DefineAtraso(Rota::Login, std::chrono::milliseconds(11500));
  const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt")));
}

TEST_F(InstaladorE2E, BiscoitoDeSessaoGuardadoEEnviadoNaProximaExecucao) {
  FazLogin();
  const std::string sTexto = LeArquivo(pasta.Arquivo("cookies.txt"));
  // Needed before the next check: with an empty text, find gives npos and size() - 1 wraps round
  // to the same value, so the comparison would pass.
  ASSERT_FALSE(sTexto.empty());
  // The first LF being also the last character proves that there is exactly one line.
  EXPECT_EQ(sTexto.find('\n'), sTexto.size() - 1) << "uma linha, terminada por LF";
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt.lock")));

  const auto jLista = nlohmann::json::parse(sTexto);
  const auto* pSessao = Biscoito(jLista, "Sessao");
  ASSERT_NE(pSessao, nullptr) << sTexto;
  // The backend's own record of the token it issued, so the file is compared with what was really
  // sent.
  const std::string sToken = pBackend->SessoesEmitidas().at(0);
  EXPECT_EQ((*pSessao)["Value"], sToken);
  EXPECT_EQ((*pSessao)["Persistent"], false);
  // A session cookie has no expiry of its own; the file carries this fixed far date for it, and
  // Persistent is what tells the two kinds apart. The persistent cookie below must have another
  // date.
  EXPECT_EQ((*pSessao)["Expires"], "9999-12-31T23:59:59Z");
  EXPECT_EQ((*pSessao)["HostOnly"], true);
  EXPECT_EQ((*pSessao)["HttpOnly"], true);
  EXPECT_EQ((*pSessao)["Secure"], false);
  EXPECT_EQ((*pSessao)["Domain"], "127.0.0.1");
  EXPECT_EQ((*pSessao)["Path"], "/");
  EXPECT_EQ((*pSessao)["CanonicalHost"], "127.0.0.1");
  // RFC 3339 in UTC, with a fraction of a second when it is not zero.
  for (const char* pcMembro : {"Creation", "LastAccess", "Updated"}) {
    // The first 19 characters are the date and time down to the second, as in 2024-03-05T10:20:30.
    // What stands between them and the final Z is not checked, which leaves room for the fraction.
    const std::string sMomento = (*pSessao)[pcMembro].get<std::string>();
    EXPECT_TRUE(SegueMascara(sMomento.substr(0, 19), "9999-99-99T99:99:99") && sMomento.ends_with("Z"))
        << pcMembro << ": " << sMomento;
  }
  const auto* pLoja = Biscoito(jLista, "Loja123");
  ASSERT_NE(pLoja, nullptr);
  EXPECT_EQ((*pLoja)["Persistent"], true);
  EXPECT_EQ((*pLoja)["Value"], "7");
  EXPECT_NE((*pLoja)["Expires"], "9999-12-31T23:59:59Z");

  // The next run sends both, and does not change the file.
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  ASSERT_EQ(pasta.Executa({"download", "nota.txt", "nota.txt"}).iStatus, 0);
  // at(0) throws when the request never arrived, so the test fails there instead of reading past
  // the end.
  const auto sCookie = RequisicoesPara("/Download/nota.txt").at(0).Cabecalho("Cookie");
  EXPECT_NE(sCookie.find("Sessao=" + sToken), std::string::npos) << sCookie;
  EXPECT_NE(sCookie.find("Loja123=7"), std::string::npos) << sCookie;
  // Byte for byte, so sending a cookie must not refresh its LastAccess in the file either.
  EXPECT_EQ(LeArquivo(pasta.Arquivo("cookies.txt")), sTexto);
}

// A cookie for a whole domain keeps that form in the file and goes out again with the next run.
TEST_F(InstaladorE2E, BiscoitoDeDominioGuardadoEEnviado) {
  backend_simulado::Opcoes stOpcoes;
  stOpcoes.sDominioBiscoito = "localhost";
  IniciaBackend(stOpcoes);
  // Comes after IniciaBackend because it needs the port of the backend just started. The host has
  // to be localhost: a cookie for that domain does not match 127.0.0.1.
  pasta.ConfiguraUrl("http://localhost:" + std::to_string(pBackend->Porta()) + "/api/");
  FazLogin();
  const auto jLista = Biscoitos(pasta);
  const auto* pDominio = Biscoito(jLista, "Dominio");
  ASSERT_NE(pDominio, nullptr) << jLista.dump();
  EXPECT_EQ((*pDominio)["Value"], CNPJ);
  EXPECT_EQ((*pDominio)["HostOnly"], false);
  EXPECT_EQ((*pDominio)["Domain"], "localhost");
  EXPECT_EQ((*pDominio)["Persistent"], true);
  // The domain form belongs to the one cookie that asked for it; the session cookie from the same
  // answer stays tied to the host.
  EXPECT_EQ((*Biscoito(jLista, "Sessao"))["HostOnly"], true);

  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  ASSERT_EQ(pasta.Executa({"download", "nota.txt", "nota.txt"}).iStatus, 0);
  const auto sCookie = RequisicoesPara("/Download/nota.txt").at(0).Cabecalho("Cookie");
  EXPECT_NE(sCookie.find("Dominio=123"), std::string::npos) << sCookie;
}

TEST_F(InstaladorE2E, SemBiscoitosAsRequisicoesVaoSemCookie) {
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  ASSERT_EQ(pasta.Executa({"download", "nota.txt", "nota.txt"}).iStatus, 0);
  EXPECT_EQ(RequisicoesPara("/Download/nota.txt").at(0).Cabecalho("Cookie"), "");
  // Running without cookies must not leave an empty store behind.
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt")));
}

// A login whose cookies cannot be kept would leave every later run logged out.
TEST_F(InstaladorE2E, LoginAceitoSemGravarBiscoitosFalha) {
  // A folder under the file's name makes the writing fail for any user, while removed permissions
  // would not stop root.
  fs::create_directory(pasta.Arquivo("cookies.txt"));
  const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_NE(stResultado.sErros.find("Ocorreu um erro\n"), std::string::npos) << stResultado.sErros;
  // The request did go out, once: the failure comes from keeping the cookies, and it does not
  // cause a second login.
  EXPECT_EQ(RequisicoesPara("/Login").size(), 1u);
}

}  // namespace
}  // namespace teste_instalador
