// The backend over HTTPS: a certificate that no trusted root vouches for is refused; the usual
// variables of a CA bundle make it trusted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ambiente_instalador.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;

// A throw-away CA and a server certificate for 127.0.0.1 signed by it, made fresh for each test.
class InstaladorHttps : public InstaladorE2E {
 protected:
  // The base set-up comes first because the certificates go into the folder it provides, and the
  // backend is started last because it needs the certificate and key that openssl writes.
  void SetUp() override {
    InstaladorE2E::SetUp();
    sPastaCertificados = pasta.Caminho() / "pki";
    fs::create_directories(sPastaCertificados);
    // The "&&" chain stops at the first step that fails and passes its status on. The server's
    // address goes into subjectAltName through ext.cnf, as clients match the host against that
    // field.
    const std::string sComando =
        "cd '" + sPastaCertificados.string() +
        "' && printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf"
        " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key"
        " -out ca.pem -days 2 -subj '/CN=AC de teste' -addext basicConstraints=critical,CA:TRUE"
        " -addext keyUsage=critical,keyCertSign >/dev/null 2>&1"
        " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout servidor.key"
        " -out servidor.csr -subj '/CN=127.0.0.1' >/dev/null 2>&1"
        " && openssl x509 -req -in servidor.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
        " -extfile ext.cnf -out servidor.pem >/dev/null 2>&1";
    // A fatal failure in SetUp keeps the test body from running, so a machine without a working
    // openssl fails here with the command shown.
    ASSERT_EQ(std::system(sComando.c_str()), 0) << sComando;
    backend_simulado::Opcoes stOpcoes;
    stOpcoes.sCertificado = (sPastaCertificados / "servidor.pem").string();
    stOpcoes.sChave = (sPastaCertificados / "servidor.key").string();
    IniciaBackend(stOpcoes);
  }

  fs::path sPastaCertificados;
};

// The connection is refused during the TLS handshake, before any HTTP request, so the backend
// records no login and the CNPJ and password are not sent.
TEST_F(InstaladorHttps, CertificadoNaoConfiavelRecusado) {
  const auto stResultado = pasta.Executa({"login", CNPJ, SENHA, "7"});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
  EXPECT_FALSE(fs::exists(pasta.Arquivo("cookies.txt")));
  EXPECT_TRUE(RequisicoesPara("/Login").empty());
}

class InstaladorHttpsConfiavel : public InstaladorHttps, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstaladorHttpsConfiavel, LoginEDownload) {
  // The parameter is the variable's name. It points to the CA's certificate, not the server's, so
  // the chain is really checked.
  const std::string sVariavel = std::string(GetParam()) + "=" + (sPastaCertificados / "ca.pem").string();
  ASSERT_EQ(pasta.Executa({"login", CNPJ, SENHA, "7"}, {sVariavel}).iStatus, 0);
  EXPECT_TRUE(fs::exists(pasta.Arquivo("cookies.txt")));
  GravaArquivo(sPastaArquivos / "nota.txt", "seguro");
  // The variable is given again because each run is a new process with its own environment. The
  // session passes between the two runs through the cookie file.
  ASSERT_EQ(pasta.Executa({"download", "nota.txt", "nota.txt"}, {sVariavel}).iStatus, 0);
  EXPECT_EQ(LeArquivo(pasta.Arquivo("nota.txt")), "seguro");
  EXPECT_NE(RequisicoesPara("/Download/nota.txt").at(0).Cabecalho("Cookie").find("Sessao="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Variaveis, InstaladorHttpsConfiavel, ::testing::Values("SSL_CERT_FILE", "CURL_CA_BUNDLE"));

}  // namespace
}  // namespace teste_instalador
