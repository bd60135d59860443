// The configuration client: the checks of a reply and their texts, and the ini files of each mode byte
// for byte (encrypted values shown in the clear).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "HostPagamento.h"
#include "ambiente_configurador.h"
#include "plataforma/ambiente.h"
#include "configurador/CConfiguraClient.h"

namespace {

using teste_configurador::ComValoresDecifrados;
using teste_configurador::LeArquivo;
using Campos = std::vector<std::pair<int, std::string>>;

const char* const kCnpj = "11222333000181";

// The message of a reply of type 1, without its type.
std::string CorpoResposta(const Campos& vCampos) { return host_pagamento::RespostaConfiguracao(vCampos).substr(4); }

const Campos kRespostaNormal = {
    {1, "5"},         {2, "34"},          {3, "0012"},         {6, "10.0.0.5"},  {7, "2001"},
    {8, "10.0.0.8"},  {9, "2008"},        {11, "3001"},        {12, "10.0.1.8"}, {13, "3008"},
    {14, "10.0.1.5"}, {15, "3005"},       {16, "10.0.2.8"},    {17, "3018"},     {18, "versao.loja"},
    {19, "3000"},     {20, "0"},          {21, "VM1"},         {22, "Empresa"},  {23, "Loja Centro"},
    {24, "http://ws.loja/servico"}};

// Works on its own copy, so the shared reply stays intact and calls can be nested to change
// several fields. An id that is not there yet is added at the end.
Campos Com(Campos vCampos, int iId, std::string sValor) {
  for (auto& [iCampo, sAtual] : vCampos)
    if (iCampo == iId) {
      sAtual = std::move(sValor);
      return vCampos;
    }
  vCampos.emplace_back(iId, std::move(sValor));
  return vCampos;
}

// Leaves the field out altogether, unlike Com with an empty text. The checks report both alike,
// with nothing after the colon.
Campos Sem(Campos vCampos, int iId) {
  std::erase_if(vCampos, [iId](const auto& campo) { return campo.first == iId; });
  return vCampos;
}

// What the normal and the secure modes write alike: the start of H and L, and the names in both.
const std::string kInicioH =
    "[EQUIPAMENTO]\r\nNumero PDV={0012}\r\nNumero Loja={34}\r\nNumero Empresa={5}\r\n"
    "[CONFIGURACAO]\r\nCNPJ={11222333000181}\r\n[COMUNICACAO K-PAG]\r\nIP={10.0.0.5}\r\n";
// In the plain file the CNPJ closes [EQUIPAMENTO], while the encrypted file gives it a
// [CONFIGURACAO] section of its own.
const std::string kInicioL =
    "[EQUIPAMENTO]\r\nNumero PDV=0012\r\nNumero Loja=34\r\nNumero Empresa=5\r\nCNPJ=11222333000181\r\n"
    "[COMUNICACAO K-PAG]\r\nIP=10.0.0.5\r\n";
// These values carry no braces even where H is expected to hold them: the names are stored in the
// clear in the encrypted file too.
const std::string kConfig = "[CONFIG]\r\nNOMEEMPRESA=Empresa\r\nNOMELOJA=Loja Centro\r\nCODIGOVM=VM1\r\n";

// Each test gets its own folder and client. The folder is built with the fixture, before SetUp
// runs, so WINDIR already points into it when the client is made. Texts the client shows are
// collected in vMostrados instead of appearing anywhere.
class ClienteConfiguracao : public ::testing::Test {
 protected:
  void SetUp() override { CriaCliente(); }

  // Tests call this again to get a client that knows only what is on disk and in the environment
  // at that moment. vMostrados is not emptied, and the CNPJ is set anew each time.
  void CriaCliente() {
    pCliente = std::make_unique<CConfiguraClient>(pasta.Programa().string());
    pCliente->DefineMostrador([this](const std::string& sTexto) { vMostrados.push_back(sTexto); });
    pCliente->DefineCnpj(kCnpj);
  }

  // Both files are read again at each call, so a test can compare them before and after a step. H
  // shows a decrypted value in braces, which tells it from one stored in the clear.
  std::string H() const { return ComValoresDecifrados(LeArquivo(pasta.Windows() / "RVENH.INI")); }
  std::string L() const { return LeArquivo(pasta.Windows() / "RVEN.INI"); }

  teste_configurador::PastaTeste pasta;
  std::unique_ptr<CConfiguraClient> pCliente;
  std::vector<std::string> vMostrados;
};

// iModo is the mode the client is called with; the mode the reply itself carries is field 20 of
// vCampos, and the two vary independently.
struct CasoVerificacao {
  const char* pcNome;
  Campos vCampos;
  int iModo;
  int iResultado;
  std::string sTexto;
};

// The first seven cases each spoil one field of a normal reply. With field 20 at 1, an empty
// company and an empty address still pass; at 2 the company number may be wrong but an empty K-Pag
// 8 address still gives -7. The TLS port counts in update mode. The texts are single-byte
// characters, and literals are split after an escape where the next letter is a hexadecimal digit:
// "\xF3" followed directly by "d" would be read as one longer escape.
const std::array kVerificacoes = {
    CasoVerificacao{"empresa_nao_numerica", Com(kRespostaNormal, 1, "5a"), kModoNormal, -7,
                    "C\xF3" "digo de empresa recebido inv\xE1lido: 5a"},
    CasoVerificacao{"loja_negativa", Com(kRespostaNormal, 2, "-1"), kModoNormal, -7,
                    "C\xF3" "digo de loja recebido inv\xE1lido: -1"},
    CasoVerificacao{"pdv_ausente", Sem(kRespostaNormal, 3), kModoNormal, -7,
                    "C\xF3" "digo de PDV recebido inv\xE1lido: "},
    CasoVerificacao{"porta_kpag5", Com(kRespostaNormal, 7, "x"), kModoNormal, -7,
                    "Porta K-Pag 5 recebida inv\xE1lido: x"},
    CasoVerificacao{"porta_kpag8", Com(kRespostaNormal, 9, ""), kModoNormal, -7,
                    "Porta K-Pag 8 recebida inv\xE1lido: "},
    CasoVerificacao{"ip_kpag5_vazio", Com(kRespostaNormal, 6, ""), kModoNormal, -7,
                    "Endere\xE7o IP K-Pag 5 recebido inv\xE1lido."},
    CasoVerificacao{"ip_kpag8_vazio", Sem(kRespostaNormal, 8), kModoNormal, -7,
                    "Endere\xE7o IP K-Pag 8 recebido inv\xE1lido."},
    CasoVerificacao{"modo_1_dispensa_numeros_e_enderecos", Com(Com(Com(kRespostaNormal, 20, "1"), 1, ""), 6, ""),
                    kModoNormal, 0, "Atualiza\xE7\xE3o conclu\xED" "da - Reinicie o R-VEN."},
    CasoVerificacao{"modo_2_dispensa_numeros", Com(Com(kRespostaNormal, 20, "2"), 1, "x"), kModoNormal, 0,
                    "Atualiza\xE7\xE3o conclu\xED" "da - Reinicie o R-VEN."},
    CasoVerificacao{"modo_2_ainda_exige_enderecos", Com(Com(kRespostaNormal, 20, "2"), 8, ""), kModoNormal, -7,
                    "Endere\xE7o IP K-Pag 8 recebido inv\xE1lido."},
    CasoVerificacao{"atualizacao_com_porta_tls_nao_numerica", Com(kRespostaNormal, 13, "30x8"), kModoAtualizacao, -7,
                    "Porta K-Pag 8 TLS recebida inv\xE1lido: 30x8"},
    CasoVerificacao{"atualizacao_sem_porta_tls", Sem(kRespostaNormal, 13), kModoAtualizacao, -7,
                    "Porta K-Pag 8 TLS recebida inv\xE1lido: "},
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class VerificacaoResposta : public ClienteConfiguracao, public ::testing::WithParamInterface<CasoVerificacao> {};

TEST_P(VerificacaoResposta, ResultadoTextoEArquivos) {
  const auto& caso = GetParam();
  EXPECT_EQ(pCliente->TrataResposta(1, CorpoResposta(caso.vCampos), false, caso.iModo), caso.iResultado);
  // Comparing the whole list also proves that exactly one text was shown.
  EXPECT_EQ(vMostrados, std::vector<std::string>{caso.sTexto});
  // A failed check writes nothing.
  if (caso.iResultado != 0) {
    EXPECT_FALSE(std::filesystem::exists(pasta.Windows() / "RVENH.INI"));
    EXPECT_FALSE(std::filesystem::exists(pasta.Windows() / "RVEN.INI"));
  }
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, VerificacaoResposta, ::testing::ValuesIn(kVerificacoes),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// sCorpo is what follows the message type: four digits with the length of the text, then the text.
struct CasoErroHost {
  const char* pcNome;
  std::string sCorpo;
  std::string sTexto;
};

// An empty text or a length that is not a number gives the general message. A length beyond the
// end takes what is there: 0006 before the four letters of "Erro" still shows "Erro".
const std::array kErrosHost = {
    CasoErroHost{"texto", "0004Erro", "Erro"},
    CasoErroHost{"texto_vazio", "0000", "Erro ao tentar configura\xE7\xE3o remota. Tente novamente."},
    CasoErroHost{"tamanho_nao_numerico", "00x4Erro", "Erro ao tentar configura\xE7\xE3o remota. Tente novamente."},
    CasoErroHost{"texto_mais_curto_que_o_tamanho", "0006Erro", "Erro"},
};

class ErroDoHost : public ClienteConfiguracao, public ::testing::WithParamInterface<CasoErroHost> {};

TEST_P(ErroDoHost, MostraOTextoEDevolveMenos8) {
  EXPECT_EQ(pCliente->TrataResposta(99, GetParam().sCorpo, false, kModoNormal), -8);
  EXPECT_EQ(vMostrados, std::vector<std::string>{GetParam().sTexto});
}

INSTANTIATE_TEST_SUITE_P(Casos, ErroDoHost, ::testing::ValuesIn(kErrosHost),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// The body is a valid one, so the type alone causes the refusal.
TEST_F(ClienteConfiguracao, OutroTipoDevolveMenos1SemMostrarNada) {
  EXPECT_EQ(pCliente->TrataResposta(7, CorpoResposta(kRespostaNormal), false, kModoNormal), -1);
  EXPECT_TRUE(vMostrados.empty());
}

// Silence covers both the host's error and the success text, while the results stay the same as
// when they are shown.
TEST_F(ClienteConfiguracao, SilenciosoNaoMostraNada) {
  EXPECT_EQ(pCliente->TrataResposta(99, "0004Erro", true, kModoNormal), -8);
  EXPECT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoNormal), 0);
  EXPECT_TRUE(vMostrados.empty());
}

// Each field is four digits of id, six of length, then the value, and the request opens with the
// total length of its fields. CNPJ takes 4+6+14=24 bytes, PDV 14 and the password 26, which makes
// 64; in update mode field 20 with its one digit takes 11 in place of the password, which makes
// 49.
TEST_F(ClienteConfiguracao, PedidoNormalESeguroLevamASenhaOAtualizacaoLevaO20) {
  pCliente->DefinePdv("0012");
  pCliente->DefineSenha("ABCDEFGHIJKLMNOP");
  pCliente->MontaPedido(1, kModoSeguro);
  EXPECT_EQ(std::string(pCliente->PedidoCodificado().Bytes()),
            "0003000064" "000400001411222333000181" "00030000040012" "0005000016ABCDEFGHIJKLMNOP");
  pCliente->MontaPedido(1, kModoAtualizacao);
  EXPECT_EQ(std::string(pCliente->PedidoCodificado().Bytes()),
            "0003000049" "000400001411222333000181" "00030000040012" "00200000011");
  pCliente->MontaPedido(2, kModoNormal);  // only type 1 fills the request
  // The bytes are still those of the update request built just before, not an empty request.
  EXPECT_EQ(std::string(pCliente->PedidoCodificado().Bytes()),
            "0003000049" "000400001411222333000181" "00030000040012" "00200000011");
}

// Normal mode takes its servers from fields 6 to 9 and the version server from 18 and 19. The
// order of keys is part of what is checked, since the files are compared whole.
TEST_F(ClienteConfiguracao, ModoNormalGravaHeL) {
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoNormal), 0);
  EXPECT_EQ(H(),
            kInicioH +
            "Porta={2001}\r\n"
            "IPKPAG8={10.0.0.8}\r\n"
            "PORTAKPAG8={2008}\r\n" +
            kConfig +
            "[VERIFVERSAO]\r\n"
            "SERVIDOR={versao.loja}\r\n"
            "PORTA={3000}\r\n");
  // SSL and the web service address are expected in the plain file only; H has neither in this
  // mode.
  EXPECT_EQ(L(),
            kInicioL +
            "Porta=2001\r\n"
            "IPKPAG8=10.0.0.8\r\n"
            "PORTAKPAG8=2008\r\n"
            "SSL=1\r\n"
            "ENDERECO_WEBSERVICE=http://ws.loja/servico\r\n" +
            kConfig +
            "[VERIFVERSAO]\r\n"
            "SERVIDOR=versao.loja\r\n"
            "PORTA=3000\r\n");
}

// An empty field 17 still writes PORTAKPAG8S2, as an encrypted empty value in H (shown as {}), but
// no SSLS2 line follows it. The files end after the names, with no [VERIFVERSAO] section.
TEST_F(ClienteConfiguracao, ModoSeguroGravaHeLSemSsls2QuandoF17Vazio) {
  const Campos vCampos = Com(Com(Com(kRespostaNormal, 20, "3"), 17, ""), 18, "   ");
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(vCampos), true, kModoSeguro), 0);
  // SSL=1 is written without encryption here, so it is expected without braces among the encrypted
  // keys.
  EXPECT_EQ(H(),
            kInicioH +
            "NUMEROSERVIDORES={2}\r\n"
            "Porta={3001}\r\n"
            "ProtocoloSSL={3}\r\n"
            "IPKPAG5S2={10.0.1.5}\r\n"
            "PORTAKPAG5S2={3005}\r\n"
            "ProtocoloSSLKPAG5S2={3}\r\n"
            "IPKPAG8={10.0.1.8}\r\n"
            "PORTAKPAG8={3008}\r\n"
            "SSL=1\r\n"
            "IPKPAG8S2={10.0.2.8}\r\n"
            "PORTAKPAG8S2={}\r\n" +
            kConfig);
  EXPECT_EQ(L(),
            kInicioL +
            "NUMEROSERVIDORES=2\r\n"
            "Porta=3001\r\n"
            "ProtocoloSSL=3\r\n"
            "IPKPAG5S2=10.0.1.5\r\n"
            "PORTAKPAG5S2=3005\r\n"
            "ProtocoloSSLKPAG5S2=3\r\n"
            "IPKPAG8=10.0.1.8\r\n"
            "PORTAKPAG8=3008\r\n"
            "SSL=1\r\n"
            "IPKPAG8S2=10.0.2.8\r\n"
            "PORTAKPAG8S2=\r\n"
            "ENDERECO_WEBSERVICE=http://ws.loja/servico\r\n" +
            kConfig);
}

TEST_F(ClienteConfiguracao, ModoSeguroComF17GravaSsls2NosDois) {
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoSeguro), 0);
  // The neighbouring lines are part of the text searched for, so this also fixes the place of
  // SSLS2: right after the second server's port. The file is added to the failure message because
  // a failed find says nothing by itself.
  EXPECT_NE(H().find("PORTAKPAG8S2={3018}\r\nSSLS2=1\r\n[CONFIG]"), std::string::npos) << H();
  EXPECT_NE(L().find("PORTAKPAG8S2=3018\r\nSSLS2=1\r\nENDERECO_WEBSERVICE="), std::string::npos) << L();
}

// The old servers A (first), B (second, an old host), C (third) and no fourth.
const char* const kRvenAntigo =
    "[EQUIPAMENTO]\r\n"
    "CNPJ=11222333000181\r\n"
    "Numero PDV=0012\r\n"
    "[Comunicacao K-PAG]\r\n"
    "IP=10.9.9.9\r\n"
    "PORTA=1500\r\n"
    "IPKPAG8=a.loja\r\n"
    "PORTAKPAG8=1001\r\n"
    "SSL=1\r\n"
    "IPKPAG8S2=b.kpag-legado.loja\r\n"
    "PORTAKPAG8S2=1002\r\n"
    "IPKPAG8S3=c.loja\r\n"
    "PORTAKPAG8S3=1003\r\n"
    "SSLS3=0\r\n"
    "IPKPAG8S4=\r\n";

// The new servers from fields 12, 13, 16 and 17 take the first two places. A moves from first to
// third with its port 1001 and SSL=1, B is dropped as an old host, and C moves from third to
// fourth with port 1003 and SSL=0. Keys already in the file are changed where they stand; those it
// lacked, such as PORTAKPAG8S4 and SSLS2, go to the end of the section. IP and PORTA are left
// alone.
TEST_F(ClienteConfiguracao, AtualizacaoMoveOsServidoresAntigosEGravaOsNovos) {
  teste_configurador::GravaArquivo(pasta.Windows() / "RVEN.INI", kRvenAntigo);
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoAtualizacao), 0);
  EXPECT_EQ(L(),
            "[EQUIPAMENTO]\r\n"
            "CNPJ=11222333000181\r\n"
            "Numero PDV=0012\r\n"
            "[Comunicacao K-PAG]\r\n"
            "IP=10.9.9.9\r\n"
            "PORTA=1500\r\n"
            "IPKPAG8=10.0.1.8\r\n"
            "PORTAKPAG8=3008\r\n"
            "SSL=1\r\n"
            "IPKPAG8S2=10.0.2.8\r\n"
            "PORTAKPAG8S2=3018\r\n"
            "IPKPAG8S3=a.loja\r\n"
            "PORTAKPAG8S3=1001\r\n"
            "SSLS3=1\r\n"
            "IPKPAG8S4=c.loja\r\n"
            "PORTAKPAG8S4=1003\r\n"
            "SSLS4=0\r\n"
            "NUMEROSERVIDORES=4\r\n"
            "SSLS2=1\r\n"
            "[VERIFVERSAO TLS]\r\n"
            "IPKPAG8=10.0.1.8\r\n"
            "PORTAKPAG8=4008\r\n"
            "HABILITADO=1\r\n");
  // The encrypted file receives the count and the two new servers, but not the old ones that were
  // moved.
  EXPECT_EQ(H(),
            "[COMUNICACAO K-PAG]\r\n"
            "NUMEROSERVIDORES={4}\r\n"
            "IPKPAG8={10.0.1.8}\r\n"
            "PORTAKPAG8={3008}\r\n"
            "IPKPAG8S2={10.0.2.8}\r\n"
            "PORTAKPAG8S2={3018}\r\n");
}

// Searching for the bare suffix covers the address, port and SSL keys of both places at once.
TEST_F(ClienteConfiguracao, AtualizacaoSemServidoresAntigosNaoCriaS3NemS4) {
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoAtualizacao), 0);
  EXPECT_EQ(L().find("S3"), std::string::npos) << L();
  EXPECT_EQ(L().find("S4"), std::string::npos) << L();
}

TEST_F(ClienteConfiguracao, AtualizacaoComPortaTlsInvalidaNaoGravaNada) {
  teste_configurador::GravaArquivo(pasta.Windows() / "RVEN.INI", kRvenAntigo);
  EXPECT_EQ(pCliente->TrataResposta(1, CorpoResposta(Com(kRespostaNormal, 13, "porta")), true, kModoAtualizacao), -7);
  // Comparing with the starting text proves that the check comes before the old servers are moved;
  // a later check would leave the file half changed.
  EXPECT_EQ(L(), kRvenAntigo);
  EXPECT_FALSE(std::filesystem::exists(pasta.Windows() / "RVENH.INI"));
  // Nor when the values come from elsewhere than a reply.
  EXPECT_EQ(pCliente->GravaConfiguracao(kModoAtualizacao), -7);
  EXPECT_EQ(L(), kRvenAntigo);
}

TEST_F(ClienteConfiguracao, ArquivoLocalAoLadoDoPrograma) {
  teste_configurador::GravaArquivo(pasta.Programa() / "RVENLOCAL.INI", "");
  CriaCliente();
  EXPECT_TRUE(pCliente->ArquivoLocal());
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoNormal), 0);
  pCliente->GravaConfigOK(false);
  EXPECT_NE(LeArquivo(pasta.Programa() / "RVENLOCAL.INI").find("[EQUIPAMENTO]\r\nNumero PDV=0012\r\n"), std::string::npos);
  EXPECT_NE(LeArquivo(pasta.Programa() / "RVENLOCAL.INI").find("[RVENH]\r\nConfigOK=0\r\n"), std::string::npos);
  EXPECT_NE(ComValoresDecifrados(LeArquivo(pasta.Programa() / "RVENH.INI")).find("Numero PDV={0012}"),
            std::string::npos);
  for (const char* pcArquivo : {"RVEN.INI", "RVENH.INI", "RVENLOCAL.INI"})
    EXPECT_FALSE(std::filesystem::exists(pasta.Windows() / pcArquivo)) << pcArquivo;
}

TEST_F(ClienteConfiguracao, ConfiguracaoGuardadaVoltaAoCarregar) {
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoNormal), 0);
  // The reply carries neither the host nor the password, so they are stored separately for the
  // load below.
  pCliente->GravaIdentificacao("host.loja", kCnpj, "ABCDEFGHIJKLMNOP");
  CriaCliente();
  // Clears the CNPJ that CriaCliente has just set, so that the one compared below can only come
  // from the files.
  pCliente->DefineCnpj("");
  ASSERT_TRUE(pCliente->CarregaConfiguracaoLocal());
  const DadosConexaoSegura dados = pCliente->DadosModoSeguro();
  EXPECT_EQ(dados.sCnpj, kCnpj);
  EXPECT_EQ(dados.sPdv, "0012");
  EXPECT_EQ(dados.sSenha, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(dados.sHost, "host.loja");
  // This port was neither in the reply nor passed to GravaIdentificacao.
  EXPECT_EQ(dados.sPorta, "6810");
  EXPECT_EQ(pCliente->ValorResposta(6), "10.0.0.5");
  EXPECT_EQ(pCliente->ValorResposta(9), "2008");
  EXPECT_EQ(pCliente->ValorResposta(22), "Empresa");
  // Field 18 was written by the first client as the version server, yet loading does not bring it
  // back.
  EXPECT_EQ(pCliente->ValorResposta(18), "");
}

// The file has the same keys as the one in the next test except PORTAKPAG8, and that one loads. A
// missing key therefore refuses the whole file, whereas an unreadable value does not.
TEST_F(ClienteConfiguracao, ConfiguracaoIncompletaNaoCarregaNemMudaNada) {
  teste_configurador::GravaArquivo(pasta.Windows() / "RVENH.INI",
                                   "[EQUIPAMENTO]\r\nNumero PDV=" + teste_configurador::Cifra("0099") +
                                       "\r\nNumero Loja=x\r\nNumero Empresa=x\r\n[COMUNICACAO K-PAG]\r\nIP=x\r\n"
                                       "IPKPAG8=x\r\nPORTA=x\r\n");
  pCliente->DefinePdv("0012");
  EXPECT_FALSE(pCliente->CarregaConfiguracaoLocal());
  EXPECT_EQ(pCliente->ObtemCnpj(), kCnpj);
  // The PDV in the file can be decrypted, so 0099 here would mean that values were taken over
  // before the file was known to be complete.
  EXPECT_EQ(pCliente->DadosModoSeguro().sPdv, "");
}

// Text too short for a block, text that is not hexadecimal and an empty value all load as empty,
// and the load still succeeds. The one valid value shows that the others do not spoil it.
TEST_F(ClienteConfiguracao, ValorCifradoIlegivelCarregaVazio) {
  teste_configurador::GravaArquivo(pasta.Windows() / "RVENH.INI",
                                   "[EQUIPAMENTO]\r\nNumero PDV=00\r\nNumero Loja=ZZ\r\nNumero Empresa=\r\n"
                                   "[COMUNICACAO K-PAG]\r\nIP=x\r\nIPKPAG8=x\r\nPORTA=x\r\nPORTAKPAG8=" +
                                       teste_configurador::Cifra("2008") + "\r\n");
  ASSERT_TRUE(pCliente->CarregaConfiguracaoLocal());
  EXPECT_EQ(pCliente->ValorResposta(3), "");
  EXPECT_EQ(pCliente->ValorResposta(2), "");
  EXPECT_EQ(pCliente->ValorResposta(9), "2008");
}

// A value too long to encipher is refused, never cut, and then nothing of the reply is written: the
// plain file would otherwise hold a value its encrypted pair lacks.
TEST_F(ClienteConfiguracao, ValorLongoDemaisParaCifrarERecusadoComLinhaNoTrace) {
  const std::string sLongo(1005, 'n');
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(Com(kRespostaNormal, 6, sLongo)), true, kModoNormal), -9);
  EXPECT_EQ(H().find("\r\nIP="), std::string::npos) << "the key is left out, never cut";
  EXPECT_EQ(L().find("IP="), std::string::npos);
  std::string sErros;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta.Raiz()))
    if (entrada.path().extension() == ".err") sErros += LeArquivo(entrada.path());
  EXPECT_NE(sErros.find("Valor de [COMUNICACAO K-PAG] IP com 1005 bytes recusado"), std::string::npos) << sErros;

  // 1004 bytes still fit.
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(Com(kRespostaNormal, 6, std::string(1004, 'm'))), true,
                                    kModoNormal), 0);
  EXPECT_NE(H().find("IP={" + std::string(1004, 'm') + "}"), std::string::npos);
}

}  // namespace

namespace {

// The store's settings from the environment: another key, a key of the wrong size, another fragment.
class ConfiguracoesDaLoja : public ClienteConfiguracao {
 protected:
  void TearDown() override {
    plataforma::ApagarVariavelAmbiente("CONFIGURA_RVEN_CHAVE");
    plataforma::ApagarVariavelAmbiente("CONFIGURA_RVEN_FRAGMENTO_ANTIGOS");
  }
};

TEST_F(ConfiguracoesDaLoja, ChaveDaVariavelCifraEDecifra) {
  plataforma::DefinirVariavelAmbiente("CONFIGURA_RVEN_CHAVE", "ABCDEFGHIJKLMNOP");
  CriaCliente();
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoNormal), 0);
  // Read with the built-in key the value comes out as other bytes.
  EXPECT_NE(H().find("Numero PDV={"), std::string::npos) << H();
  EXPECT_EQ(H().find("Numero PDV={0012}"), std::string::npos) << H();
  CriaCliente();
  ASSERT_TRUE(pCliente->CarregaConfiguracaoLocal());
  EXPECT_EQ(pCliente->ValorResposta(3), "0012");
}

TEST_F(ConfiguracoesDaLoja, ChaveDeTamanhoErradoEIgnorada) {
  plataforma::DefinirVariavelAmbiente("CONFIGURA_RVEN_CHAVE", "curta");
  CriaCliente();
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoNormal), 0);
  EXPECT_NE(H().find("Numero PDV={0012}"), std::string::npos) << H();
}

TEST_F(ConfiguracoesDaLoja, FragmentoDaVariavelMarcaOsServidoresAntigos) {
  plataforma::DefinirVariavelAmbiente("CONFIGURA_RVEN_FRAGMENTO_ANTIGOS", "A.LOJA");
  teste_configurador::GravaArquivo(pasta.Windows() / "RVEN.INI", kRvenAntigo);
  ASSERT_EQ(pCliente->TrataResposta(1, CorpoResposta(kRespostaNormal), true, kModoAtualizacao), 0);
  // A is old now (names compare without regard to case): B and C are kept, in their order.
  EXPECT_NE(L().find("IPKPAG8S3=b.kpag-legado.loja\r\nPORTAKPAG8S3=1002\r\nSSLS3=0\r\n"), std::string::npos) << L();
  EXPECT_NE(L().find("IPKPAG8S4=c.loja\r\nPORTAKPAG8S4=1003\r\n"), std::string::npos) << L();
}

}  // namespace
