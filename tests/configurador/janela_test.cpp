// The window under Qt's offscreen platform: which controls are enabled and shown at each step, the checks
// of Configura with their message boxes, and the whole interactive path against the stand-in on the
// window's fixed port 6810.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "HostPagamento.h"
#include "ambiente_configurador.h"
#include "configurador/JanelaConfigurador.h"
#include "execucao_fluxo.h"

namespace {

using teste_configurador::LeArquivo;

const char* const kCnpj = "11222333000181";
const char* const kSenha = "ABCDEFGHIJKLMNOP";

// Field 3 is the point of sale. The test without a host relies on it when it looks for "Numero
// PDV=12" in the written file.
const std::vector<std::pair<int, std::string>> kCampos = {
    {1, "5"}, {2, "34"}, {3, "12"}, {6, "10.0.0.5"}, {7, "2001"}, {8, "10.0.0.8"}, {9, "2008"}, {22, "Empresa"}};

// Opens the real window on a flow with short timers and drives it with key and mouse events. A
// test prepares the stored address and the host first, calls Abre, waits for a state by polling,
// and then checks controls, message boxes, requests and files. The timer started in SetUp closes
// the boxes, which would otherwise wait for a user.
class Janela : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every message box is read and answered with OK as soon as it shows.
    QObject::connect(&tmCaixas, &QTimer::timeout, [this] {
      // A modal box runs an event loop of its own in which this timer still fires, so the click
      // lets the code that opened the box continue. Once clicked, the box is no longer visible and
      // the next tick does not record it again.
      for (QWidget* pJanela : QApplication::topLevelWidgets()) {
        auto* pCaixa = qobject_cast<QMessageBox*>(pJanela);
        if (pCaixa == nullptr || !pCaixa->isVisible()) continue;
        vMensagens.push_back(TextoDoSistema(pCaixa->text()));
        pCaixa->button(QMessageBox::Ok)->click();
      }
    });
    tmCaixas.start(10);
  }

  // The window was built on a reference to the flow, so it is destroyed first.
  void TearDown() override {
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

  // Has to run before Abre: a stored address makes the window start by connecting, and without one
  // it asks for the address.
  void GuardaEndereco(const std::string& sEndereco) {
    teste_configurador::GravaArquivo(pasta.Windows() / "RVENH.INI", "[CONFIGURACAO]\r\nIPDIRECAO=" + sEndereco + "\r\n");
  }

  void Abre() {
    pFluxo = std::make_unique<CFluxoConfigurador>(teste_configurador::OpcoesRapidas(pasta.Programa().string()));
    pJanela = std::make_unique<JanelaConfigurador>(*pFluxo);
    // Set before Inicia, so that an end during the start would not be missed. It only closes the
    // window, because the flow is still running its own code at this point; TearDown destroys both
    // objects.
    pFluxo->DefineAoTerminar([this](int) {
      bTerminou = true;
      pJanela->close();
    });
    // An empty command line selects neither the arguments nor an option, which leaves the
    // interactive mode.
    pFluxo->Inicia(LeLinhaComando({}));
    pJanela->show();
  }

  // Controls are found by object name, so renaming one in the window breaks these tests. Asking
  // for QWidget matches a control of any kind, which is what Visivel and Habilitado use.
  template <typename T>
  T* Controle(const char* pcNome) const {
    T* pControle = pJanela->findChild<T*>(pcNome);
    EXPECT_NE(pControle, nullptr) << pcNome;
    return pControle;
  }

  // Qt reports a control as visible only if its parents are shown too, so this means nothing until
  // Abre has called show.
  bool Visivel(const char* pcNome) const { return Controle<QWidget>(pcNome)->isVisible(); }
  bool Habilitado(const char* pcNome) const { return Controle<QWidget>(pcNome)->isEnabled(); }
  std::string Status() const { return TextoDoSistema(Controle<QLabel>("StatusBar1Painel")->text()); }

  // Both conditions are needed: with a stored address the button is visible but disabled until the
  // connection is made, and without one it is hidden. Waiting here also runs the event loop that
  // lets the flow advance.
  bool EsperaConexao() {
    return QTest::qWaitFor([this] { return Habilitado("btConfigura") && Visivel("btConfigura"); }, 5000);
  }

  // Goes through key events as a user would, after emptying the field, which may already hold a
  // stored address.
  void Digita(const char* pcNome, const QString& sTexto) {
    auto* pEdicao = Controle<QLineEdit>(pcNome);
    pEdicao->selectAll();
    QTest::keyClick(pEdicao, Qt::Key_Backspace);
    QTest::keyClicks(pEdicao, sTexto);
  }

  teste_configurador::PastaTeste pasta;
  host_pagamento::HostPagamento host;
  std::unique_ptr<CFluxoConfigurador> pFluxo;
  std::unique_ptr<JanelaConfigurador> pJanela;
  QTimer tmCaixas;
  std::vector<std::string> vMensagens;
  bool bTerminou = false;
};

TEST_F(Janela, LegendasTamanhoELimites) {
  GuardaEndereco("127.0.0.1");
  Abre();
  EXPECT_EQ(TextoDoSistema(pJanela->windowTitle()), "Configura RVEN");
  EXPECT_EQ(pJanela->size(), QSize(235, 192));
  // The literal is split because "e" is a hexadecimal digit and would otherwise be taken into the
  // \xF5 escape.
  EXPECT_EQ(TextoDoSistema(Controle<QGroupBox>("GroupBox1")->title()), "Informa\xE7\xF5" "es");
  EXPECT_EQ(TextoDoSistema(Controle<QPushButton>("btConfigura")->text()), "Configura");
  EXPECT_EQ(Controle<QLineEdit>("edtIP")->maxLength(), 150);
  EXPECT_EQ(Controle<QLineEdit>("edtSenha")->maxLength(), 16);
  EXPECT_EQ(Controle<QLineEdit>("edtSenha")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Controle<QLineEdit>("edtPDV")->maxLength(), 4);
  EXPECT_EQ(Controle<QLabel>("lbAguarde")->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_FALSE(Visivel("lbAguarde"));
  EXPECT_EQ(Status(), "N\xC3O Conectado ao Host");
}

TEST_F(Janela, ComEnderecoGuardadoComecaComTudoDesabilitado) {
  GuardaEndereco("127.0.0.1");
  Abre();
  // Checked straight after Abre, with no wait in between, so this is the state before any
  // connection attempt has had its result handled.
  for (const char* pcNome : {"edtIP", "btIPOK", "meCNPJ", "edtSenha", "edtPDV", "btConfigura"})
    EXPECT_FALSE(Habilitado(pcNome)) << pcNome;
  EXPECT_TRUE(Visivel("meCNPJ"));
  EXPECT_EQ(Controle<QLineEdit>("edtIP")->text(), "127.0.0.1");
}

TEST_F(Janela, SemEnderecoGuardadoPedeOEnderecoEConectaDepoisDoOk) {
  IniciaHost();
  Abre();
  EXPECT_TRUE(Habilitado("edtIP"));
  EXPECT_TRUE(Habilitado("btIPOK"));
  for (const char* pcNome : {"meCNPJ", "edtSenha", "edtPDV", "Label1", "Label2", "Label3", "btConfigura"})
    EXPECT_FALSE(Visivel(pcNome)) << pcNome;
  // Four of the flow's 50 ms intervals, enough for an unwanted connection attempt to show up.
  QTest::qWait(200);
  EXPECT_EQ(host.Conexoes(), 0) << "nothing is connected before the address is confirmed";

  Digita("edtIP", "127.0.0.1");
  QTest::mouseClick(Controle<QPushButton>("btIPOK"), Qt::LeftButton);
  // The address is locked by the click itself, before the connection exists.
  EXPECT_FALSE(Habilitado("edtIP"));
  ASSERT_TRUE(EsperaConexao());
  for (const char* pcNome : {"meCNPJ", "edtSenha", "edtPDV", "Label1", "Label2", "Label3"}) {
    EXPECT_TRUE(Visivel(pcNome)) << pcNome;
    EXPECT_TRUE(Habilitado(pcNome)) << pcNome;
  }
  EXPECT_EQ(Status(), "Conectado ao Host: 127.0.0.1");
  EXPECT_TRUE(vMensagens.empty());
}

TEST_F(Janela, EnderecoRecusadoEPedidoDeNovo) {
  Abre();
  // The space makes the address invalid. No host is needed, since the refusal comes before any
  // connection.
  Digita("edtIP", "host com espaco");
  QTest::mouseClick(Controle<QPushButton>("btIPOK"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !vMensagens.empty(); }, 3000));
  EXPECT_EQ(vMensagens, std::vector<std::string>{"Endere\xE7o IP Inv\xE1lido! "});
  // After the refusal the address can be corrected and confirmed again.
  EXPECT_TRUE(Habilitado("edtIP"));
  EXPECT_TRUE(Habilitado("btIPOK"));
}

struct CasoVerificacao {
  const char* pcNome;
  const char* pcCnpj;
  const char* pcSenha;
  const char* pcPdv;
  std::string sMensagem;
};

// Each case spoils one value and keeps the others acceptable. The short password has 15
// characters, one fewer than required, and the incomplete CNPJ has 10 digits.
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
  Digita("meCNPJ", caso.pcCnpj);
  Digita("edtSenha", caso.pcSenha);
  Digita("edtPDV", caso.pcPdv);
  QTest::mouseClick(Controle<QPushButton>("btConfigura"), Qt::LeftButton);
  // A request would leave on a later tick, not within the click, so several intervals pass before
  // the test concludes that none was sent.
  QTest::qWait(200);
  // Comparing the whole list also shows that one mistake brings up exactly one box.
  EXPECT_EQ(vMensagens, std::vector<std::string>{caso.sMensagem});
  EXPECT_TRUE(host.Pedidos().empty());
  // Unlike the argument mode, where the same mistakes end the program with an exit code, the
  // window stays open for a correction.
  EXPECT_FALSE(bTerminou);
}

INSTANTIATE_TEST_SUITE_P(Casos, JanelaVerificacao, ::testing::ValuesIn(kVerificacoes),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Janela, ConfiguraEnviaNoTickSeguinteGravaEFecha) {
  IniciaHost();
  GuardaEndereco("127.0.0.1");
  Abre();
  ASSERT_TRUE(EsperaConexao());
  QTest::qWait(150);
  EXPECT_TRUE(host.Pedidos().empty()) << "nothing is sent when the connection opens";
  Digita("meCNPJ", kCnpj);
  Digita("edtSenha", kSenha);
  Digita("edtPDV", "12");
  QTest::mouseClick(Controle<QPushButton>("btConfigura"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return bTerminou; }, 5000));
  ASSERT_EQ(host.Pedidos().size(), 1u);
  // The point of sale typed as 12 travels as 0012.
  EXPECT_EQ(host.Pedidos()[0].sMensagem, "0003000064" "000400001411222333000181" "00030000040012"
                                         "0005000016ABCDEFGHIJKLMNOP");
  EXPECT_EQ(vMensagens, std::vector<std::string>{"Atualiza\xE7\xE3o conclu\xED" "da - Reinicie o R-VEN."});
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVEN.INI").find("Numero PDV=12\r\n"), std::string::npos);
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVENH.INI").find("IPDIRECAO=127.0.0.1\r\n"), std::string::npos);
}

TEST_F(Janela, SemHostComConfiguracaoGuardadaGravaOsValoresLocaisEFecha) {
  {
    // The inner block ends this client's life before the window opens, so the flow starts from
    // what was stored on disk.
    CConfiguraClient cliente(pasta.Programa().string());
    cliente.DefineCnpj(kCnpj);
    ASSERT_EQ(cliente.TrataResposta(1, host_pagamento::RespostaConfiguracao(kCampos).substr(4), true, kModoNormal), 0);
    cliente.GravaIdentificacao("127.0.0.1", kCnpj, kSenha);
    cliente.DefinePdv("0012");
  }
  // With the file gone, its content at the end can only come from this run.
  std::filesystem::remove(pasta.Windows() / "RVEN.INI");
  // Nobody on port 6810: the connection fails and the stored configuration is offered.
  Abre();
  // Here the button becomes enabled because the connection failed, so the status text is what
  // tells this state from a successful connection.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Habilitado("btConfigura"); }, 5000));
  EXPECT_EQ(Status(), "Erro ao tentar conex\xE3o no Host...");
  QTest::mouseClick(Controle<QPushButton>("btConfigura"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return bTerminou; }, 5000));
  // One box reports the failed connection and the other the save that follows the click. The outer
  // parentheses keep the commas of the list from being read as separate macro arguments.
  EXPECT_EQ(vMensagens, (std::vector<std::string>{"N\xE3o foi poss\xEDvel estabelecer conex\xE3o com o Host",
                                                  "Atualiza\xE7\xE3o executada com par\xE2metros locais - Reinicie o R-VEN."}));
  EXPECT_NE(LeArquivo(pasta.Windows() / "RVEN.INI").find("Numero PDV=12\r\n"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is constructed, so this has to come first;
  // the tests then run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
