// The argument mode driven in this process against the payment host stand-in: what is sent, what is
// written, and each exit code with its cause. Timers are short; the countdown is the flow's own.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostPagamento.h"
#include "ambiente_configurador.h"
#include "plataforma/ambiente.h"
#include "execucao_fluxo.h"

namespace {

using namespace std::chrono_literals;
using teste_configurador::ComValoresDecifrados;
using teste_configurador::LeArquivo;

// The last two digits are check digits; the same number ending in 82 is the invalid CNPJ of the
// exit code cases and gives -3.
const char* const kCnpj = "11222333000181";
const char* const kSenha = "ABCDEFGHIJKLMNOP";

// Pairs of field number and value. The tests find several of them again in the files: field 1 as
// Numero Empresa=5, fields 6 and 7 as IP and Porta of [COMUNICACAO K-PAG], field 12 as IPKPAG8.
const std::vector<std::pair<int, std::string>> kCampos = {
    {1, "5"},         {2, "34"},    {3, "12"},        {6, "10.0.0.5"},  {7, "2001"},  {8, "10.0.0.8"},
    {9, "2008"},      {11, "3001"}, {12, "10.0.1.8"}, {13, "3008"},     {14, "10.0.1.5"}, {15, "3005"},
    {16, "10.0.2.8"}, {17, "3018"}, {20, "0"},        {21, "VM1"},      {22, "Empresa"}, {23, "Loja"}};

// The request frame of the normal and secure modes for the store above and point of sale 12.
const std::string kPedidoComSenha = std::string("\x4E\x00", 2) + "0001" "0003000064" "000400001411222333000181"
                                    "00030000040012" "0005000016ABCDEFGHIJKLMNOP";

class FluxoArgumentos : public ::testing::Test {
 protected:
  void IniciaHost(int iPorta = 0, std::chrono::milliseconds tAtrasoEscuta = {}) {
    std::string sErro;
    if (!host.Inicia(sErro, iPorta, tAtrasoEscuta)) GTEST_SKIP() << "stand-in: " << sErro;
  }
  // Builds a fresh scenario, so delays, cuts or dropped connections set earlier do not carry over.
  void Responde(std::string sResposta) {
    host_pagamento::Cenario cenario;
    cenario.sResposta = std::move(sResposta);
    host.DefineCenario(cenario);
  }
  std::vector<std::string> CincoArgumentos(const std::string& sCnpj = kCnpj, const std::string& sSenha = kSenha,
                                           const std::string& sPdv = "12") const {
    return {sCnpj, "127.0.0.1", std::to_string(host.Porta()), sSenha, sPdv};
  }
  // Every call replaces the flow with a new one, as a new start of the program would, while the
  // files in the folder stay. A flow that does not end within the time limit gives an empty
  // optional, which equals no exit code.
  std::optional<int> Executa(const std::vector<std::string>& vArgumentos, int iContagem = 30) {
    pFluxo = std::make_unique<CFluxoConfigurador>(teste_configurador::OpcoesRapidas(pasta.Programa().string(), iContagem));
    return teste_configurador::ExecutaAteTerminar(*pFluxo, vArgumentos);
  }
  // Deciphered values stand in braces, as in CNPJ={11222333000181}; IPDIRECAO is expected without
  // them because it is stored as plain text.
  std::string H() const { return ComValoresDecifrados(LeArquivo(pasta.Windows() / "RVENH.INI")); }
  std::string L() const { return LeArquivo(pasta.Windows() / "RVEN.INI"); }

  teste_configurador::PastaTeste pasta;
  host_pagamento::HostPagamento host;
  std::unique_ptr<CFluxoConfigurador> pFluxo;
};

TEST_F(FluxoArgumentos, CincoArgumentosPedemGravamETerminamCom0) {
  IniciaHost();
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  EXPECT_EQ(Executa(CincoArgumentos()), 0);
  const auto vPedidos = host.Pedidos();
  ASSERT_EQ(vPedidos.size(), 1u);
  // The two leading bytes are the length, low byte first: 0x4E is 78, made of 4 for the type, 10
  // for the header 0003000064 and 64 for the fields. Those are 24 for the CNPJ, 14 for the point
  // of sale and 26 for the password, each with a 4 digit number and a 6 digit length.
  EXPECT_EQ(vPedidos[0].sQuadro, kPedidoComSenha);
  // The lines are searched as one block, so their order and the absence of other keys between them
  // are checked as well.
  EXPECT_NE(H().find("[CONFIGURACAO]\r\nIPDIRECAO=127.0.0.1\r\nCNPJ={11222333000181}\r\nSENHA={ABCDEFGHIJKLMNOP}\r\n"),
            std::string::npos) << H();
  EXPECT_NE(L().find("[COMUNICACAO K-PAG]\r\nIP=10.0.0.5\r\nPorta=2001\r\n"), std::string::npos) << L();
}

// The exit code is left unchecked, since it depends on whether something listens on 6810 on this
// machine; the port the flow chose is what counts.
TEST_F(FluxoArgumentos, PortaQueNaoENumeroVira6810) {
  pFluxo = std::make_unique<CFluxoConfigurador>(teste_configurador::OpcoesRapidas(pasta.Programa().string(), 0));
  teste_configurador::ExecutaAteTerminar(*pFluxo, {kCnpj, "127.0.0.1", "porta", kSenha, "12"});
  EXPECT_EQ(pFluxo->PortaRemota(), 6810);
}

// bPedidoEnviado separates the causes: bad arguments end the flow before a request goes out, while
// a bad reply can only be seen after one. Cases that send nothing leave sResposta empty.
struct CasoSaida {
  const char* pcNome;
  std::string sCnpj;
  std::string sSenha;
  std::string sPdv;
  std::string sResposta;
  int iCodigo;
  bool bPedidoEnviado;
};

// 10000 is the first number that no longer fits the four digits of the point of sale. The reply
// 0042 is of a type that is neither 1, the configuration, nor 99, the host's error text.
const std::array kSaidas = {
    CasoSaida{"cnpj_invalido", "11222333000182", kSenha, "12", "", -3, false},
    CasoSaida{"senha_curta", kCnpj, "ABC", "12", "", -4, false},
    CasoSaida{"pdv_zero", kCnpj, kSenha, "0", "", -5, false},
    CasoSaida{"pdv_grande", kCnpj, kSenha, "10000", "", -5, false},
    CasoSaida{"resposta_reprovada", kCnpj, kSenha, "12", host_pagamento::RespostaConfiguracao({{1, "x"}}), -7, true},
    CasoSaida{"erro_do_host", kCnpj, kSenha, "12", host_pagamento::RespostaErro("Loja bloqueada"), -8, true},
    CasoSaida{"tipo_inesperado", kCnpj, kSenha, "12", "0042", -1, true},
};

class SaidasArgumentos : public FluxoArgumentos, public ::testing::WithParamInterface<CasoSaida> {};

TEST_P(SaidasArgumentos, CodigoDeSaida) {
  const auto& caso = GetParam();
  IniciaHost();
  Responde(caso.sResposta);
  EXPECT_EQ(Executa(CincoArgumentos(caso.sCnpj, caso.sSenha, caso.sPdv)), caso.iCodigo);
  EXPECT_EQ(host.Pedidos().size(), caso.bPedidoEnviado ? 1u : 0u);
  // Only a reply that passed its checks writes the configuration.
  EXPECT_EQ(L(), "");
}

// The names become part of the test names, so GoogleTest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, SaidasArgumentos, ::testing::ValuesIn(kSaidas),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(FluxoArgumentos, SemHostTerminaComMenos6DepoisDaContagem) {
  IniciaHost();
  const std::string sPorta = std::to_string(host.Porta());
  host.Para();  // the port is known and nobody listens on it
  EXPECT_EQ(Executa({kCnpj, "127.0.0.1", sPorta, kSenha, "12"}, 3), -6);
  // The countdown of 3 has run down to zero before the flow gives up.
  EXPECT_EQ(pFluxo->Estado().sAguarde, "Aguarde... 0");
}

TEST_F(FluxoArgumentos, HostQueDerrubaAConexaoNaoRecebeOPedidoDeNovo) {
  IniciaHost();
  host_pagamento::Cenario cenario;
  cenario.bDerrubaConexao = true;
  host.DefineCenario(cenario);
  EXPECT_EQ(Executa(CincoArgumentos(), 5), -6);
  // One request against two or more connections: the flow connects again after the drop but does
  // not repeat a request that the host may already have handled.
  EXPECT_EQ(host.Pedidos().size(), 1u);
  EXPECT_GE(host.Conexoes(), 2) << "the connection is opened again";
}

TEST_F(FluxoArgumentos, RespostaEmPedacosComPausas) {
  IniciaHost();
  host_pagamento::Cenario cenario;
  cenario.sResposta = host_pagamento::RespostaConfiguracao(kCampos);
  cenario.vCortes = {1, 3, 9, 20, 60};
  // The pause is longer than the flow's 50 ms timer, so the timer can fire while the reply is
  // still incomplete; the flow must keep the partial bytes and go on waiting.
  cenario.tPausaEntrePedacos = 80ms;
  host.DefineCenario(cenario);
  EXPECT_EQ(Executa(CincoArgumentos()), 0);
  EXPECT_NE(L().find("Numero Empresa=5\r\n"), std::string::npos) << L();
}

TEST_F(FluxoArgumentos, RespostaAtrasada) {
  IniciaHost();
  host_pagamento::Cenario cenario;
  cenario.sResposta = host_pagamento::RespostaConfiguracao(kCampos);
  // Six intervals of the flow's 50 ms timer, so the flow has to wait through several of them
  // without giving up.
  cenario.tAtraso = 300ms;
  host.DefineCenario(cenario);
  EXPECT_EQ(Executa(CincoArgumentos()), 0);
}

TEST_F(FluxoArgumentos, HostQueComecaAEscutarTardeEAlcancadoNaNovaTentativa) {
  // The port is known at once but listened on 400 ms later, so the first attempt is refused and
  // the flow has to try again.
  IniciaHost(0, 400ms);
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  EXPECT_EQ(Executa(CincoArgumentos()), 0);
  EXPECT_EQ(host.Pedidos().size(), 1u);
}

// The modes that connect on the fixed port 6810.
class FluxoPorta6810 : public FluxoArgumentos {
 protected:
  void SetUp() override {
    // Sends the update mode to this machine. The variable belongs to the whole process, so
    // TearDown removes it before other tests run.
    plataforma::DefinirVariavelAmbiente("CONFIGURA_RVEN_HOST_ATUALIZACAO", "127.0.0.1");
  }
  void TearDown() override { plataforma::ApagarVariavelAmbiente("CONFIGURA_RVEN_HOST_ATUALIZACAO"); }

  // A configuration stored by an earlier run, with the host address of this machine.
  void GuardaConfiguracao() {
    CConfiguraClient cliente(pasta.Programa().string());
    cliente.DefineCnpj(kCnpj);
    // substr(4) drops the type 0001 from the front of the reply, because the type is passed
    // separately as the first argument.
    ASSERT_EQ(cliente.TrataResposta(1, host_pagamento::RespostaConfiguracao(kCampos).substr(4), true, kModoNormal), 0);
    // Stores the address, CNPJ and password that a run with -ssl is not given on its command line.
    cliente.GravaIdentificacao("127.0.0.1", kCnpj, kSenha);
  }
};

TEST_F(FluxoPorta6810, AtualizacaoPedeSemSenhaAoHostDeConfiguracao) {
  // The update has no arguments for these two values and takes them from this file; the 12 goes
  // out padded as 0012.
  teste_configurador::GravaArquivo(pasta.Windows() / "RVEN.INI",
                                   "[EQUIPAMENTO]\r\nCNPJ=11222333000181\r\nNumero PDV=12\r\n");
  IniciaHost(6810);
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  EXPECT_EQ(Executa({"-atualizacao"}), 0);
  ASSERT_EQ(host.Pedidos().size(), 1u);
  // 0x3F is 63: 4 for the type, 10 for the header and 49 for the fields, which are 24 for the
  // CNPJ, 14 for the point of sale and 11 for field 20. That field, with the value 1, stands where
  // the password would be.
  EXPECT_EQ(host.Pedidos()[0].sQuadro, std::string("\x3F\x00", 2) + "0001" "0003000049" "000400001411222333000181"
                                       "00030000040012" "00200000011");
  EXPECT_NE(L().find("[RVENH]\r\nConfigOK=0\r\n"), std::string::npos) << L();
  // PORTAKPAG8 is not a value of the reply as it came: 4008 is 1000 above the 3008 of field 13.
  EXPECT_NE(L().find("[VERIFVERSAO TLS]\r\nIPKPAG8=10.0.1.8\r\nPORTAKPAG8=4008\r\nHABILITADO=1\r\n"), std::string::npos) << L();
}

TEST_F(FluxoPorta6810, SeguroComConfiguracaoGuardada) {
  GuardaConfiguracao();
  IniciaHost(6810);
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  EXPECT_EQ(Executa({"-ssl"}), 0);
  ASSERT_EQ(host.Pedidos().size(), 1u);
  // The stored identification gives the same bytes as the five arguments do.
  EXPECT_EQ(host.Pedidos()[0].sQuadro, kPedidoComSenha);
  // The secure mode's keys, over the stored configuration's (which keep their places).
  EXPECT_NE(H().find("\r\nPorta={3001}\r\n"), std::string::npos) << H();
  EXPECT_NE(H().find("\r\nNUMEROSERVIDORES={2}\r\n"), std::string::npos) << H();
}

TEST_F(FluxoPorta6810, SeguroSemConfiguracaoGravaConfigOK0ETenta127Em6810) {
  EXPECT_EQ(Executa({"-ssl"}, 2), -6);
  EXPECT_EQ(pFluxo->HostRemoto(), "127.0.0.1");
  EXPECT_EQ(pFluxo->PortaRemota(), 6810);
  // The whole file is compared: a run that gets no reply leaves nothing but this mark.
  EXPECT_EQ(L(), "[RVENH]\r\nConfigOK=0\r\n");

  // With a host there, the connection is made; the missing identification then ends it.
  IniciaHost(6810);
  // The code is now that of an invalid CNPJ instead of -6, because this run gets past the
  // connection.
  EXPECT_EQ(Executa({"-ssl"}), -3);
  // The stand-in counts the connection on its own thread, maybe after the flow has ended.
  for (int i = 0; i < 200 && host.Conexoes() == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_GE(host.Conexoes(), 1);
}

TEST_F(FluxoPorta6810, SeguroEAtualizacaoPedemComoAtualizacaoEGravamComoSeguro) {
  GuardaConfiguracao();
  IniciaHost(6810);
  Responde(host_pagamento::RespostaConfiguracao(kCampos));
  EXPECT_EQ(Executa({"-ssl", "-atualizacao"}), 0);
  ASSERT_EQ(host.Pedidos().size(), 1u);
  // The request is the update's, with 49 characters of fields and no password, although one is
  // stored.
  EXPECT_EQ(host.Pedidos()[0].sMensagem,
            "0003000049" "000400001411222333000181" "00030000040012" "00200000011");
  EXPECT_NE(H().find("\r\nPorta={3001}\r\n"), std::string::npos) << H();
  EXPECT_NE(H().find("\r\nNUMEROSERVIDORES={2}\r\n"), std::string::npos) << H();
  // The section that a plain update writes must be missing, since -ssl decides what is written.
  EXPECT_EQ(L().find("VERIFVERSAO TLS"), std::string::npos) << L();
}

}  // namespace

int main(int argc, char** argv) {
  // The flow's timers and connections run in this loop, so it is created before the first test and
  // outlives the last.
  plataforma::LacoEventos laco(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
