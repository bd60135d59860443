// The configurator's window on Windows' own controls, under Wine: which controls are enabled and shown at
// each step, the checks of Configura with their message boxes, and the whole interactive path against the
// stand-in on the window's fixed port 6810.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "HostPagamento.h"
#include "ambiente_configurador.h"
#include "configurador/JanelaConfigurador_win32.h"
#include "execucao_fluxo.h"
#include "tests/janelas/auxiliar_win32.h"

namespace {

using teste_configurador::LeArquivo;
using namespace teste_janelas;
namespace jc = janela_configurador;

// Typed as bare digits; the mask of the field shows it as 11.222.333/0001-81.
const char* const kCnpj = "11222333000181";
const char* const kSenha = "ABCDEFGHIJKLMNOP";

const std::vector<std::pair<int, std::string>> kCampos = {
    {1, "5"}, {2, "34"}, {3, "12"}, {6, "10.0.0.5"}, {7, "2001"}, {8, "10.0.0.8"}, {9, "2008"}, {22, "Empresa"}};

// The window works on the flow by reference and both run in the test's own loop, so a test goes
// forward by waiting or processing messages between its actions. Message boxes are collected in
// caixas instead of waiting for a user.
class Janela : public ::testing::Test {
 protected:
  void TearDown() override {
    // The window refers to the flow, so it has to go first.
    pJanela.reset();
    pFluxo.reset();
  }

  void IniciaHost() {
    std::string sErro;
    if (!host.Inicia(sErro, 6810)) GTEST_SKIP() << "port 6810: " << sErro;
    host_pagamento::Cenario cenario;
    cenario.sResposta = host_pagamento::RespostaConfiguracao(kCampos);
    host.DefineCenario(cenario);
  }

  // An address alone is enough for the window to connect without asking; the other fields still
  // start empty.
  void GuardaEndereco(const std::string& sEndereco) {
    teste_configurador::GravaArquivo(pasta.Windows() / "RVENH.INI", "[CONFIGURACAO]\r\nIPDIRECAO=" + sEndereco + "\r\n");
  }

  void Abre() {
    pFluxo = std::make_unique<CFluxoConfigurador>(teste_configurador::OpcoesRapidas(pasta.Programa().string()));
    pJanela = std::make_unique<JanelaConfigurador>(*pFluxo);
    // Both the window and this callback are in place before Inicia, so neither the first state nor
    // an early end of the flow is missed. The exit code is ignored; tests look at bTerminou.
    pFluxo->DefineAoTerminar([this](int) {
      bTerminou = true;
      pJanela->close();
    });
    pFluxo->Inicia(LeLinhaComando({}));
    pJanela->show();
    hForm = pJanela->Formulario().Janela();
  }

  // GetDlgItem searches direct children only, so the controls belong to the form itself, even
  // those drawn inside the group box.
  HWND C(int iId) const { return GetDlgItem(hForm, iId); }
  // The texts in the order the boxes appeared, so comparing the whole list also shows that no
  // other box came up.
  std::vector<std::string> Mensagens() const {
    std::vector<std::string> vTextos;
    for (const CaixaLida& caixa : caixas.vCaixas) vTextos.push_back(caixa.sTexto);
    return vTextos;
  }
  // Configura is hidden while the address is being asked for and disabled while connecting. It is
  // also enabled after a failed connection when a configuration is stored, so this proves a
  // connection only in tests with a host.
  bool EsperaConexao() {
    return Espera([this] { return Habilitado(C(jc::btConfigura)) && Visivel(C(jc::btConfigura)); });
  }

  teste_configurador::PastaTeste pasta;
  host_pagamento::HostPagamento host;
  std::unique_ptr<CFluxoConfigurador> pFluxo;
  std::unique_ptr<JanelaConfigurador> pJanela;
  HWND hForm = nullptr;
  RespostaCaixas caixas;
  bool bTerminou = false;
};

TEST_F(Janela, LegendasTamanhoLugaresELimites) {
  GuardaEndereco("127.0.0.1");
  Abre();
  EXPECT_EQ(Texto(hForm), "Configura RVEN");
  EXPECT_EQ(AreaCliente(hForm), (janelas::Area{0, 0, 235, 192}));
  // The literal is split because a hexadecimal escape takes every hexadecimal digit that follows:
  // without the break, the e of "es" would join \xF5.
  EXPECT_EQ(Texto(C(jc::GroupBox1)), "Informa\xE7\xF5" "es");
  EXPECT_EQ(Texto(C(jc::btConfigura)), "Configura");
  // The design's places in the group box at (6, 2).
  EXPECT_EQ(Lugar(C(jc::GroupBox1)), (janelas::Area{6, 2, 223, 164}));
  // Places are relative to the form, so the group box's corner is added to the place inside it: 6
  // + 52 = 58 across and 2 + 20 = 22 down.
  EXPECT_EQ(Lugar(C(jc::edtIP)), (janelas::Area{6 + 52, 2 + 20, 118, 24}));
  EXPECT_EQ(Lugar(C(jc::meCNPJ)), (janelas::Area{6 + 52, 2 + 48, 162, 24}));
  EXPECT_EQ(Lugar(C(jc::btConfigura)), (janelas::Area{6 + 124, 2 + 104, 90, 26}));
  EXPECT_EQ(SendMessageW(C(jc::edtIP), EM_GETLIMITTEXT, 0, 0), 150);
  // The limit equals the length a password must have; 15 characters are refused in the checks
  // below.
  EXPECT_EQ(SendMessageW(C(jc::edtSenha), EM_GETLIMITTEXT, 0, 0), 16);
  EXPECT_EQ(SendMessageW(C(jc::edtSenha), EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_EQ(SendMessageW(C(jc::edtPDV), EM_GETLIMITTEXT, 0, 0), 4);
  EXPECT_FALSE(Visivel(C(jc::lbAguarde)));
  EXPECT_EQ(TextoStatus(C(jc::StatusBar1)), "N\xC3O Conectado ao Host");
  // The status bar runs along the bottom of the form.
  const janelas::Area barra = Lugar(C(jc::StatusBar1));
  // 192 is the height of the client area, so the bar ends exactly at its lower edge.
  EXPECT_EQ(barra.y + barra.iAltura, 192);
  EXPECT_EQ(barra.iLargura, 235);
}

TEST_F(Janela, ComEnderecoGuardadoComecaComTudoDesabilitado) {
  GuardaEndereco("127.0.0.1");
  Abre();
  for (const int iId : {jc::edtIP, jc::btIPOK, jc::meCNPJ, jc::edtSenha, jc::edtPDV, jc::btConfigura})
    EXPECT_FALSE(Habilitado(C(iId))) << iId;
  EXPECT_TRUE(Visivel(C(jc::meCNPJ)));
  EXPECT_EQ(Texto(C(jc::edtIP)), "127.0.0.1");
  // The mask shows its punctuation and blanks even when no CNPJ has been entered.
  EXPECT_EQ(Texto(C(jc::meCNPJ)), "__.___.___/____-__");
}

TEST_F(Janela, SemEnderecoGuardadoPedeOEnderecoEConectaDepoisDoOk) {
  IniciaHost();
  Abre();
  EXPECT_TRUE(Habilitado(C(jc::edtIP)));
  EXPECT_TRUE(Habilitado(C(jc::btIPOK)));
  for (const int iId : {jc::meCNPJ, jc::edtSenha, jc::edtPDV, jc::Label1, jc::Label2, jc::Label3, jc::btConfigura})
    EXPECT_FALSE(Visivel(C(iId))) << iId;
  // Four intervals of the 50 ms timer, enough for a connection opened too early to show up in the
  // count.
  Processa(200);
  EXPECT_EQ(host.Conexoes(), 0) << "nothing is connected before the address is confirmed";

  Digita(C(jc::edtIP), "127.0.0.1");
  Clica(C(jc::btIPOK));
  // The field is locked as soon as the address is confirmed, before the connection is made.
  EXPECT_FALSE(Habilitado(C(jc::edtIP)));
  ASSERT_TRUE(EsperaConexao());
  for (const int iId : {jc::meCNPJ, jc::edtSenha, jc::edtPDV, jc::Label1, jc::Label2, jc::Label3}) {
    EXPECT_TRUE(Visivel(C(iId))) << iId;
    EXPECT_TRUE(Habilitado(C(iId))) << iId;
  }
  EXPECT_EQ(TextoStatus(C(jc::StatusBar1)), "Conectado ao Host: 127.0.0.1");
  EXPECT_TRUE(Mensagens().empty());
}

TEST_F(Janela, EnderecoRecusadoEPedidoDeNovo) {
  Abre();
  Digita(C(jc::edtIP), "host com espaco");
  Clica(C(jc::btIPOK));
  // The box may come on a later timer tick than the click, so it is waited for.
  ASSERT_TRUE(Espera([this] { return !caixas.vCaixas.empty(); }, 3000));
  // The space at the end belongs to the text.
  EXPECT_EQ(Mensagens(), std::vector<std::string>{"Endere\xE7o IP Inv\xE1lido! "});
  EXPECT_EQ(caixas.vCaixas[0].sTitulo, "ConfiguraRVEN");
  ASSERT_TRUE(Espera([this] { return Habilitado(C(jc::edtIP)); }));
  EXPECT_TRUE(Habilitado(C(jc::btIPOK)));
}

struct CasoVerificacao {
  const char* pcNome;
  const char* pcCnpj;
  const char* pcSenha;
  const char* pcPdv;
  std::string sMensagem;
};

// Each case breaks one field and keeps the others valid, so the message can come from that field
// alone. The short password has 15 characters, one too few, and 1a starts with a valid digit.
const std::array kVerificacoes = {
    CasoVerificacao{"cnpj_com_digito_errado", "11222333000182", kSenha, "12", "CNPJ Inv\xE1lido!"},
    CasoVerificacao{"cnpj_incompleto", "1122233300", kSenha, "12", "CNPJ Inv\xE1lido!"},
    CasoVerificacao{"senha_curta", kCnpj, "ABCDEFGHIJKLMNO", "12", "Senha Inv\xE1lida!"},
    CasoVerificacao{"pdv_zero", kCnpj, kSenha, "0", "N\xFAmero do PDV Inv\xE1lido!"},
    CasoVerificacao{"pdv_nao_numerico", kCnpj, kSenha, "1a", "N\xFAmero do PDV Inv\xE1lido!"},
};

class JanelaVerificacao : public Janela, public ::testing::WithParamInterface<CasoVerificacao> {};

TEST_P(JanelaVerificacao, ConfiguraMostraACaixaENaoEnviaNada) {
  const auto& caso = GetParam();
  IniciaHost();
  GuardaEndereco("127.0.0.1");
  Abre();
  ASSERT_TRUE(EsperaConexao());
  Digita(C(jc::meCNPJ), caso.pcCnpj);
  Digita(C(jc::edtSenha), caso.pcSenha);
  Digita(C(jc::edtPDV), caso.pcPdv);
  Clica(C(jc::btConfigura));
  // An accepted click sends on the next tick, so time for four ticks is given before concluding
  // that nothing went out.
  Processa(200);
  EXPECT_EQ(Mensagens(), std::vector<std::string>{caso.sMensagem});
  EXPECT_TRUE(host.Pedidos().empty());
  // A refused check leaves the window open for correction.
  EXPECT_FALSE(bTerminou);
}

INSTANTIATE_TEST_SUITE_P(Casos, JanelaVerificacao, ::testing::ValuesIn(kVerificacoes),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Janela, ConfiguraEnviaNoTickSeguinteGravaEFecha) {
  IniciaHost();
  GuardaEndereco("127.0.0.1");
  Abre();
  ASSERT_TRUE(EsperaConexao());
  // Time for three ticks: an open connection alone must not trigger the request.
  Processa(150);
  EXPECT_TRUE(host.Pedidos().empty()) << "nothing is sent when the connection opens";
  Digita(C(jc::meCNPJ), kCnpj);
  EXPECT_EQ(Texto(C(jc::meCNPJ)), "11.222.333/0001-81");
  Digita(C(jc::edtSenha), kSenha);
  Digita(C(jc::edtPDV), "12");
  // The picture is taken before the click, since the window closes itself once the configuration
  // is written.
  Captura(hForm, "configurador-windows");
  Clica(C(jc::btConfigura));
  ASSERT_TRUE(Espera([this] { return bTerminou; }));
  ASSERT_EQ(host.Pedidos().size(), 1u);
  // The CNPJ goes out as its 14 digits without the mask's punctuation, and the 12 typed as point
  // of sale is padded to 0012.
  EXPECT_EQ(host.Pedidos()[0].sMensagem, "0003000064" "000400001411222333000181" "00030000040012"
                                         "0005000016ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Mensagens(), std::vector<std::string>{"Atualiza\xE7\xE3o conclu\xED" "da - Reinicie o R-VEN."});
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVEN.INI").find("Numero PDV=12\r\n"), std::string::npos);
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVENH.INI").find("IPDIRECAO=127.0.0.1\r\n"), std::string::npos);
}

TEST_F(Janela, SemHostComConfiguracaoGuardadaGravaOsValoresLocaisEFecha) {
  {
    // Plays the part of an earlier run. The block ends this client before the window opens, so the
    // window has to get its values from the files.
    CConfiguraClient cliente(pasta.Programa().string());
    cliente.DefineCnpj(kCnpj);
    ASSERT_EQ(cliente.TrataResposta(1, host_pagamento::RespostaConfiguracao(kCampos).substr(4), true, kModoNormal), 0);
    cliente.GravaIdentificacao("127.0.0.1", kCnpj, kSenha);
    cliente.DefinePdv("0012");
  }
  // With the file gone, finding Numero PDV=12 at the end proves that the window wrote it again
  // from what RVENH.INI holds.
  std::filesystem::remove(pasta.Windows() / "RVEN.INI");
  // Nobody on port 6810: the connection fails and the stored configuration is offered.
  Abre();
  ASSERT_TRUE(Espera([this] { return Habilitado(C(jc::btConfigura)); }));
  EXPECT_EQ(TextoStatus(C(jc::StatusBar1)), "Erro ao tentar conex\xE3o no Host...");
  // The stored identification shows, the CNPJ through its mask.
  EXPECT_EQ(Texto(C(jc::meCNPJ)), "11.222.333/0001-81");
  Clica(C(jc::btConfigura));
  ASSERT_TRUE(Espera([this] { return bTerminou; }));
  // The first box reports the failed connection and the second follows the click; its text names
  // local parameters, unlike the one shown after a reply from the host.
  EXPECT_EQ(Mensagens(), (std::vector<std::string>{"N\xE3o foi poss\xEDvel estabelecer conex\xE3o com o Host",
                                                   "Atualiza\xE7\xE3o executada com par\xE2metros locais - Reinicie o R-VEN."}));
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVEN.INI").find("Numero PDV=12\r\n"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
  // The window and the flow need this loop, so it exists before GoogleTest starts and until all
  // tests have run.
  plataforma::LacoEventos laco(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
