// The real ConfiguraRVEN in the argument mode against the payment host stand-in: no display, the exit
// status a setup script sees (the code modulo 256), and the files where the store keeps them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "HostPagamento.h"
#include "plataforma/perfil.h"
#include "tests/comum/processo.h"
#include "ambiente_configurador.h"


namespace {

using teste_configurador::LeArquivo;

const char* const kCnpj = "11222333000181";
const char* const kSenha = "ABCDEFGHIJKLMNOP";

const std::vector<std::pair<int, std::string>> kCampos = {
    {1, "5"}, {2, "34"}, {3, "12"}, {6, "10.0.0.5"}, {7, "2001"}, {8, "10.0.0.8"}, {9, "2008"},
    {12, "10.0.1.8"}, {13, "3008"}, {16, "10.0.2.8"}, {17, "3018"}, {22, "Empresa"}, {23, "Loja"}};

class ConfiguraRvenE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(CONFIGURA_RVEN, Programa());
    std::string sErro;
    ASSERT_TRUE(host.Inicia(sErro)) << sErro;
  }

  std::filesystem::path Programa() const { return pasta.Programa() / "ConfiguraRVEN"; }

  // Starts the program with these arguments and no display at all (vAmbiente adds variables); its pid.
  pid_t Inicia(const std::vector<std::string>& vArgumentos, const std::vector<std::string>& vAmbiente = {}) {
    std::vector<std::string> vVariaveis = teste_processo::Ambiente(
        {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "WINDIR=", "CONFIGURA_RVEN_"},
        {"WINDIR=" + pasta.Windows().string()});
    vVariaveis.insert(vVariaveis.end(), vAmbiente.begin(), vAmbiente.end());
    return teste_processo::Inicia(Programa().string(), vArgumentos, vVariaveis);
  }

  int Executa(const std::vector<std::string>& vArgumentos, const std::vector<std::string>& vAmbiente = {}) {
    return teste_processo::Espera(Inicia(vArgumentos, vAmbiente));
  }

  void Responde(std::string sResposta) {
    host_pagamento::Cenario cenario;
    cenario.sResposta = std::move(sResposta);
    host.DefineCenario(cenario);
  }

  std::string Porta() const { return std::to_string(host.Porta()); }

  teste_configurador::PastaTeste pasta;
  host_pagamento::HostPagamento host;
};

TEST_F(ConfiguraRvenE2E, CincoArgumentosSemDisplayTerminamCom0EGravamNoDiretorioWindows) {
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), 0);
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVEN.INI").find("[EQUIPAMENTO]\r\nNumero PDV=12\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(pasta.Windows() / "RVENH.INI"));
  EXPECT_EQ(host.Pedidos().size(), 1u);
}

TEST_F(ConfiguraRvenE2E, ArquivoLocalAoLadoDoProgramaRecebeAConfiguracao) {
  teste_configurador::GravaArquivo(pasta.Programa() / "RVENLOCAL.INI", "");
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), 0);
  EXPECT_NE(LeArquivo(pasta.Programa() / "RVENLOCAL.INI").find("Numero PDV=12\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(pasta.Programa() / "RVENH.INI"));
  EXPECT_FALSE(std::filesystem::exists(pasta.Windows() / "RVEN.INI"));
}

TEST_F(ConfiguraRvenE2E, CodigosNegativosChegamAoScriptModulo256) {
  EXPECT_EQ(Executa({"11222333000182", "127.0.0.1", Porta(), kSenha, "12"}), 253);  // -3
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), "curta", "12"}), 252);             // -4
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "0"}), 251);               // -5
  Responde(host_pagamento::RespostaConfiguracao({{1, "x"}}));
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), 249);              // -7
  Responde(host_pagamento::RespostaErro("Loja bloqueada"));
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), 248);              // -8
}

struct CasoRespostaCurta {
  const char* pcNome;
  std::string sResposta;
  int iSaida;
};

// A host that closes the connection after a reply shorter than its header says is answered at once with
// what it sent: an empty type 1 reply holds no fields (-7), a cut type 99 text is the host's text (-8).
// And a body length of zero does not cut the fields that follow it.
TEST_F(ConfiguraRvenE2E, RespostaQueNaoBateComOCabecalho) {
  std::string sComprimentoZero = host_pagamento::RespostaConfiguracao(kCampos);
  sComprimentoZero.replace(4 + 4, 6, "000000");
  for (const auto& stCaso : {CasoRespostaCurta{"VaziaEFechada", "0001", 249},
                             CasoRespostaCurta{"TextoCortadoEFechada", "0099" "0004Er", 248},
                             CasoRespostaCurta{"ComprimentoDoCorpoZero", sComprimentoZero, 0}}) {
    host_pagamento::Cenario cenario;
    cenario.sResposta = stCaso.sResposta;
    cenario.bFechaAposResponder = true;
    host.DefineCenario(cenario);
    const auto tInicio = std::chrono::steady_clock::now();
    EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), stCaso.iSaida) << stCaso.pcNome;
    EXPECT_LT(std::chrono::steady_clock::now() - tInicio, std::chrono::seconds(10)) << stCaso.pcNome;
  }
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVEN.INI").find("[EQUIPAMENTO]\r\nNumero PDV=12\r\n"), std::string::npos);
}

// 0 means received and written: a reply that cannot be written ends with -9 (247 for a script), and the
// two files stay a pair: nothing is written when one of them would not get its value.
TEST_F(ConfiguraRvenE2E, GravacaoQueFalhaNaoTerminaCom0) {
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  std::filesystem::create_directory(pasta.Windows() / "RVEN.INI");  // no file can take that name
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), 247);
  EXPECT_TRUE(std::filesystem::is_directory(pasta.Windows() / "RVEN.INI"));
  std::filesystem::remove(pasta.Windows() / "RVEN.INI");
  std::filesystem::remove(pasta.Windows() / "RVENH.INI");  // written before RVEN.INI failed

  auto vLongo = kCampos;
  for (auto& [iId, sValor] : vLongo) {
    if (iId == 6) sValor = std::string(1005, 'a');  // one byte over what RVENH.INI takes enciphered
  }
  Responde(host_pagamento::RespostaConfiguracao(vLongo));
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), 247);
  EXPECT_FALSE(std::filesystem::exists(pasta.Windows() / "RVEN.INI"));
  EXPECT_EQ(LeArquivo(pasta.Windows() / "RVENH.INI").find("EQUIPAMENTO"), std::string::npos);
}

// The three numbers enciphered in one run share no vector: equal numbers do not look equal.
TEST_F(ConfiguraRvenE2E, NumerosIguaisCifradosDiferentes) {
  auto vCampos = kCampos;
  for (auto& [iId, sValor] : vCampos) {
    if (iId <= 3) sValor = "12";
  }
  Responde(host_pagamento::RespostaConfiguracao(vCampos));
  ASSERT_EQ(Executa({kCnpj, "127.0.0.1", Porta(), kSenha, "12"}), 0);
  const std::string sArquivo = (pasta.Windows() / "RVENH.INI").string();
  std::vector<std::string> vCifrados;
  for (const char* pcChave : {"Numero PDV", "Numero Loja", "Numero Empresa"}) {
    vCifrados.push_back(plataforma::LerPerfilTexto("EQUIPAMENTO", pcChave, "", sArquivo));
    EXPECT_FALSE(vCifrados.back().empty()) << pcChave;
  }
  EXPECT_NE(vCifrados[0], vCifrados[1]);
  EXPECT_NE(vCifrados[1], vCifrados[2]);
  EXPECT_NE(vCifrados[0], vCifrados[2]);
}

TEST_F(ConfiguraRvenE2E, AtualizacaoUsaOHostDaVariavelDeAmbiente) {
  host.Para();
  host_pagamento::HostPagamento host6810;
  std::string sErro;
  if (!host6810.Inicia(sErro, 6810)) GTEST_SKIP() << "port 6810: " << sErro;
  host_pagamento::Cenario cenario;
  cenario.sResposta = host_pagamento::RespostaConfiguracao(kCampos);
  host6810.DefineCenario(cenario);
  teste_configurador::GravaArquivo(pasta.Windows() / "RVEN.INI", "[EQUIPAMENTO]\r\nCNPJ=11222333000181\r\nNumero PDV=12\r\n");
  // The update is given no password: the stored one stays as it was.
  teste_configurador::GravaArquivo(pasta.Windows() / "RVENH.INI", "[CONFIGURACAO]\r\nSENHA=0011AABB\r\n");
  EXPECT_EQ(Executa({"-atualizacao"}, {"CONFIGURA_RVEN_HOST_ATUALIZACAO=127.0.0.1"}), 0);
  EXPECT_EQ(plataforma::LerPerfilTexto("CONFIGURACAO", "SENHA", "", (pasta.Windows() / "RVENH.INI").string()), "0011AABB");
  ASSERT_EQ(host6810.Pedidos().size(), 1u);
  EXPECT_EQ(host6810.Pedidos()[0].sMensagem, "0003000049" "000400001411222333000181" "00030000040012" "00200000011");
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVEN.INI").find("HABILITADO=1\r\n"), std::string::npos);
}

// A setup script's run starts no more of Qt than it needs: its widgets stay out of the process.
TEST_F(ConfiguraRvenE2E, ModoPorArgumentosNaoCarregaOsWidgetsDoQt) {
  host_pagamento::Cenario cenario;
  cenario.sResposta = host_pagamento::RespostaConfiguracao(kCampos);
  cenario.tAtraso = std::chrono::milliseconds(1500);
  host.DefineCenario(cenario);
  const pid_t iFilho = Inicia({kCnpj, "127.0.0.1", Porta(), kSenha, "12"});
  // While the reply is awaited the request has gone out, so the program is fully started.
  for (int i = 0; i < 200 && host.Pedidos().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string sMapas = LeArquivo("/proc/" + std::to_string(iFilho) + "/maps");
  EXPECT_EQ(teste_processo::Espera(iFilho), 0);
  ASSERT_FALSE(host.Pedidos().empty());
  EXPECT_NE(sMapas.find("libQt6Network"), std::string::npos);
  EXPECT_EQ(sMapas.find("libQt6Widgets"), std::string::npos);
  EXPECT_EQ(sMapas.find("libQt6Gui"), std::string::npos);
}

// Without arguments the window's library is loaded from beside the program and the window starts: it
// writes ConfigOK=0 when no configuration is stored, and stays open.
TEST_F(ConfiguraRvenE2E, SemArgumentosAbreAJanelaDaBibliotecaAoLado) {
#if defined(__SANITIZE_THREAD__)
  // Qt's widget libraries are not instrumented: under ThreadSanitizer the window reports Qt's own threads
  // and the program ends with the sanitizer's code. The plain and AddressSanitizer builds run this case.
  GTEST_SKIP() << "window under ThreadSanitizer";
#endif
  const auto sBiblioteca = std::filesystem::path(CONFIGURA_RVEN).parent_path() / "libconfigurarvenjanela.so";
  std::filesystem::copy_file(sBiblioteca, pasta.Programa() / sBiblioteca.filename());
  const pid_t iFilho = Inicia({}, {"QT_QPA_PLATFORM=offscreen"});
  for (int i = 0; i < 500 && LeArquivo(pasta.Windows() / "RVEN.INI").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(LeArquivo(pasta.Windows() / "RVEN.INI"), "[RVENH]\r\nConfigOK=0\r\n");
  EXPECT_EQ(teste_processo::Espera(iFilho, std::chrono::milliseconds(300)), -1) << "the window stays open until closed";
}

TEST_F(ConfiguraRvenE2E, SemABibliotecaDaJanelaTerminaCom1) {
  EXPECT_EQ(Executa({}), 1);
}

}  // namespace
