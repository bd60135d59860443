// The event service on each system (Qt here, the message loop under Wine): timers, the runs of the loop,
// and the TCP client's events against the payment host stand-in, in the order the configurator relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostPagamento.h"
#include "plataforma/eventos.h"

namespace {

using plataforma::ConexaoTcp;
using plataforma::LacoEventos;

// Runs the loop until fnFeito says so after an event, or iLimiteMs pass; whether it was done.
class Execucao {
 public:
  bool Ate(const std::function<bool()>& fnFeito, int iLimiteMs = 5000) {
    m_fnFeito = fnFeito;
    if (m_fnFeito()) return true;
    bool bEsgotado = false;
    const auto pLimite = plataforma::NovoTemporizador([&] {
      bEsgotado = true;
      LacoEventos::Encerra(0);
    });
    pLimite->Inicia(iLimiteMs);
    m_bRodando = true;
    LacoEventos::Executa();
    m_bRodando = false;
    m_fnFeito = {};
    return !bEsgotado;
  }
  // Called by each event of the test.
  void Evento() {
    if (m_bRodando && m_fnFeito && m_fnFeito()) {
      m_bRodando = false;
      LacoEventos::Encerra(0);
    }
  }

 private:
  std::function<bool()> m_fnFeito;
  bool m_bRodando = false;
};

TEST(Temporizador, DisparaACadaIntervaloAteParar) {
  Execucao execucao;
  int iDisparos = 0;
  std::unique_ptr<plataforma::Temporizador> pTemporizador;
  pTemporizador = plataforma::NovoTemporizador([&] {
    if (++iDisparos == 3) pTemporizador->Para();
    execucao.Evento();
  });
  pTemporizador->Inicia(10);
  ASSERT_TRUE(execucao.Ate([&] { return iDisparos >= 3; }));
  // Stopped from its own function: no fourth shot while the loop runs on.
  const auto pEspera = plataforma::NovoTemporizador([] { LacoEventos::Encerra(0); });
  pEspera->Inicia(80);
  LacoEventos::Executa();
  EXPECT_EQ(iDisparos, 3);
}

TEST(Laco, EncerrarAntesDeExecutarTerminaAExecucaoSeguinteNaHora) {
  LacoEventos::Encerra(7);
  EXPECT_EQ(LacoEventos::Executa(), 7);
}

TEST(Laco, EncerrarTerminaSoAExecucaoMaisInterna) {
  std::vector<std::string> vOrdem;
  const auto pInterno = plataforma::NovoTemporizador([&] {
    vOrdem.push_back("interna termina");
    LacoEventos::Encerra(2);
  });
  const auto pExterno = plataforma::NovoTemporizador([&] {
    vOrdem.push_back("interna comeca");
    pInterno->Inicia(10);
    const int iInterna = LacoEventos::Executa();
    pInterno->Para();
    vOrdem.push_back("interna deu " + std::to_string(iInterna));
    LacoEventos::Encerra(1);
  });
  pExterno->Inicia(10);
  const int iExterna = LacoEventos::Executa();
  pExterno->Para();
  EXPECT_EQ(iExterna, 1);
  EXPECT_EQ(vOrdem, (std::vector<std::string>{"interna comeca", "interna termina", "interna deu 2"}));
}

class Conexao : public ::testing::Test {
 protected:
  void SetUp() override {
    ConexaoTcp::Eventos eventos;
    eventos.fnAoConectar = [this](int iErro) {
      vEventos.push_back(iErro == 0 ? "conectou" : "falhou");
      execucao.Evento();
    };
    eventos.fnAoReceber = [this](std::string_view sDados) {
      sRecebido.append(sDados);
      execucao.Evento();
    };
    eventos.fnAoErro = [this](int) {
      vEventos.push_back("erro");
      execucao.Evento();
    };
    eventos.fnAoDesconectar = [this] {
      vEventos.push_back("desconectou");
      execucao.Evento();
    };
    pConexao = plataforma::NovaConexaoTcp(std::move(eventos));
  }
  void IniciaHost(host_pagamento::Cenario cenario) {
    std::string sErro;
    ASSERT_TRUE(host.Inicia(sErro)) << sErro;
    host.DefineCenario(std::move(cenario));
  }
  bool Teve(const std::string& sEvento) const {
    return std::find(vEventos.begin(), vEventos.end(), sEvento) != vEventos.end();
  }

  host_pagamento::HostPagamento host;
  Execucao execucao;
  std::unique_ptr<ConexaoTcp> pConexao;
  std::vector<std::string> vEventos;
  std::string sRecebido;
};

// A frame of the configurator: two length bytes (least significant first), then the type and message.
const std::string kQuadro = std::string("\x06\x00", 2) + "0001AB";

TEST_F(Conexao, PortaRecusadaDaUmaFalhaDeConexao) {
  IniciaHost({});
  const int iPorta = host.Porta();
  host.Para();
  pConexao->Conecta("127.0.0.1", static_cast<std::uint16_t>(iPorta));
  EXPECT_FALSE(pConexao->Fechada());
  ASSERT_TRUE(execucao.Ate([&] { return !vEventos.empty(); }));
  EXPECT_EQ(vEventos, std::vector<std::string>{"falhou"});
  EXPECT_TRUE(pConexao->Fechada());
  EXPECT_FALSE(pConexao->Conectada());
}

TEST_F(Conexao, PedidoRespostaEFechamentoDoHostChegamNessaOrdem) {
  host_pagamento::Cenario cenario;
  cenario.sResposta = "0001resposta";
  cenario.vCortes = {4};
  cenario.tPausaEntrePedacos = std::chrono::milliseconds(30);
  cenario.bFechaAposResponder = true;
  IniciaHost(cenario);
  pConexao->Conecta("127.0.0.1", static_cast<std::uint16_t>(host.Porta()));
  ASSERT_TRUE(execucao.Ate([&] { return Teve("conectou"); }));
  EXPECT_TRUE(pConexao->Conectada());
  pConexao->Escreve(kQuadro);
  ASSERT_TRUE(execucao.Ate([&] { return Teve("desconectou"); }));
  EXPECT_EQ(sRecebido, "0001resposta");
  EXPECT_EQ(vEventos, (std::vector<std::string>{"conectou", "desconectou"}));
  EXPECT_TRUE(pConexao->Fechada());
  ASSERT_EQ(host.Pedidos().size(), 1u);
  EXPECT_EQ(host.Pedidos()[0].sQuadro, kQuadro);
}

TEST_F(Conexao, AbortarUmaConexaoAbertaDesconectaAntesDeVoltar) {
  IniciaHost({});
  pConexao->Conecta("127.0.0.1", static_cast<std::uint16_t>(host.Porta()));
  ASSERT_TRUE(execucao.Ate([&] { return Teve("conectou"); }));
  pConexao->Aborta();
  EXPECT_EQ(vEventos, (std::vector<std::string>{"conectou", "desconectou"}));
  EXPECT_TRUE(pConexao->Fechada());
  // Nothing leaves a closed connection, and nothing more is reported.
  pConexao->Escreve(kQuadro);
  const auto pEspera = plataforma::NovoTemporizador([] { LacoEventos::Encerra(0); });
  pEspera->Inicia(50);
  LacoEventos::Executa();
  EXPECT_EQ(vEventos.size(), 2u);
  EXPECT_TRUE(host.Pedidos().empty());
}

TEST_F(Conexao, HostQueDerrubaAConexaoEUmaDesconexao) {
  host_pagamento::Cenario cenario;
  cenario.bDerrubaConexao = true;
  IniciaHost(cenario);
  pConexao->Conecta("127.0.0.1", static_cast<std::uint16_t>(host.Porta()));
  ASSERT_TRUE(execucao.Ate([&] { return Teve("conectou"); }));
  pConexao->Escreve(kQuadro);
  ASSERT_TRUE(execucao.Ate([&] { return Teve("desconectou"); }));
  EXPECT_FALSE(Teve("erro"));
  EXPECT_TRUE(sRecebido.empty());
}

TEST_F(Conexao, ConectarDeNovoAbandonaATentativaAnterior) {
  IniciaHost({});
  pConexao->Conecta("127.0.0.1", static_cast<std::uint16_t>(host.Porta()));
  pConexao->Conecta("127.0.0.1", static_cast<std::uint16_t>(host.Porta()));
  ASSERT_TRUE(execucao.Ate([&] { return Teve("conectou"); }));
  const auto pEspera = plataforma::NovoTemporizador([] { LacoEventos::Encerra(0); });
  pEspera->Inicia(50);
  LacoEventos::Executa();
  EXPECT_EQ(vEventos, std::vector<std::string>{"conectou"});
}

}  // namespace

int main(int argc, char** argv) {
  plataforma::LacoEventos laco(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
