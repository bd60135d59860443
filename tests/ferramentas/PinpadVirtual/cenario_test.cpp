// The scenario file: what each rule does to the answers, and a clear error for a line that is wrong.
#include <fstream>
#include <sstream>

#include "ferramentas/PinpadVirtual/cenario.h"
#include "pinpad_teste.h"

namespace testes {
namespace {

using pinpadvirtual::Cenario;
using pinpadvirtual::LerCenario;

// GIN appears on two lines, one for the answer and one for the pause, and both must end up in the
// same rule. The '\r' of the first lines is dropped while the blank before it stays, as the data
// of GIN shows.
TEST(Cenario, RegrasLidasComDadosComBrancosEComentarios) {
  std::istringstream entrada(
      "# a comment\r\n"
      "\n"
      "resposta GIN 000 FABRICANTE  X \r\n"
      "  status DSP 031\n"
      "atraso GIN 200\n"
      "atraso OPN 50\n"
      "resposta CLO 000\n"
      "notificacoes GCR 500 INSIRA O CARTAO|| RETIRE\n");
  const Cenario cenario = LerCenario(entrada, "teste.cenario");
  ASSERT_EQ(cenario.mRegras.count("GIN"), 1u);
  EXPECT_EQ(cenario.mRegras.at("GIN").iStatus, 0);
  EXPECT_EQ(cenario.mRegras.at("GIN").sDados, "FABRICANTE  X ") << "the data keeps its blanks";
  EXPECT_EQ(cenario.mRegras.at("GIN").iAtrasoMs, 200u);
  EXPECT_EQ(cenario.mRegras.at("DSP").iStatus, 31);
  // No data at all, which is different from the empty data of CLO below: "status" sets only the
  // status, whereas "resposta" with nothing after it sets an empty answer.
  EXPECT_FALSE(cenario.mRegras.at("DSP").sDados.has_value());
  EXPECT_FALSE(cenario.mRegras.at("OPN").iStatus.has_value()) << "a pause alone keeps the answer";
  EXPECT_EQ(cenario.mRegras.at("CLO").sDados, "");
  ASSERT_EQ(cenario.mNotificacoes.count("GCR"), 1u);
  EXPECT_EQ(cenario.mNotificacoes.at("GCR").iIntervaloMs, 500u);
  // The texts are split at '|' without trimming. Two bars in a row give an empty text, and the
  // blank before RETIRE is kept.
  EXPECT_EQ(cenario.mNotificacoes.at("GCR").vsTextos, (std::vector<std::string>{"INSIRA O CARTAO", "", " RETIRE"}));
}

struct CasoLinhaRuim {
  const char* pcLinha;
  const char* pcMotivo;  // part of the message that says what is wrong
};
void PrintTo(const CasoLinhaRuim& caso, std::ostream* pSaida) { *pSaida << caso.pcLinha; }

class CenarioLinhaRuim : public ::testing::TestWithParam<CasoLinhaRuim> {};

TEST_P(CenarioLinhaRuim, ErroNomeiaArquivoLinhaEMotivo) {
  std::istringstream entrada(std::string("# ok\nstatus DSP 031\n") + GetParam().pcLinha + "\n");
  try {
    LerCenario(entrada, "loja.cenario");
    // Reached only if no exception came. LerCenario has no result to test here; the exception is
    // the whole outcome.
    FAIL() << "accepted: " << GetParam().pcLinha;
  } catch (const std::runtime_error& erro) {
    const std::string sMensagem = erro.what();
    EXPECT_EQ(sMensagem.rfind("loja.cenario:3: ", 0), 0u) << sMensagem;
    EXPECT_NE(sMensagem.find(GetParam().pcMotivo), std::string::npos) << sMensagem;
  }
}

// Several cases sit just past a limit: the notification text has 33 characters for a limit of 32,
// the name 27 for 26, and the status "31" lacks one digit of three. "resposta DSP 031 dados" is
// well formed but refused, since a status other than 000 takes no data. Each reason is a fragment
// of the message, so rewording a message in the reader can break its case.
INSTANTIATE_TEST_SUITE_P(
    Cenario, CenarioLinhaRuim,
    ::testing::Values(CasoLinhaRuim{"responde GIN 000 x", "regra desconhecida"},
                      CasoLinhaRuim{"status gin 000", "mnemônico inválido"},
                      CasoLinhaRuim{"status GINX 000", "mnemônico inválido"},
                      CasoLinhaRuim{"status DSP 31", "três dígitos"},
                      CasoLinhaRuim{"status DSP 0x1", "status inválido"},
                      CasoLinhaRuim{"status DSP 031 mais", "texto a mais"},
                      CasoLinhaRuim{"status DSP", "falta o valor"},
                      CasoLinhaRuim{"atraso GIN -5", "atraso inválido"},
                      CasoLinhaRuim{"resposta DSP 031 dados", "não leva dados"},
                      CasoLinhaRuim{"notificacoes GCR 500", "faltam os textos"},
                      CasoLinhaRuim{"notificacoes GCR 500 123456789012345678901234567890123", "mais de 32"},
                      CasoLinhaRuim{"resposta GIN 000 tab\there", "imprimíveis"},
                      CasoLinhaRuim{"cartao", "falta o tipo"},
                      CasoLinhaRuim{"cartao plastico", "tipo de cartão desconhecido"},
                      CasoLinhaRuim{"cartao chip pan=12AB", "pan só leva dígitos"},
                      CasoLinhaRuim{"cartao chip cor=azul", "campo desconhecido 'cor'"},
                      CasoLinhaRuim{"cartao chip pan", "campo sem '='"},
                      CasoLinhaRuim{"cartao chip pan=1|pan=2", "campo repetido"},
                      CasoLinhaRuim{"cartao magnetico nome=ABCDEFGHIJKLMNOPQRSTUVWXYZ0", "nome com mais de 26"},
                      CasoLinhaRuim{"cartao magnetico validade=3012", "validade deve ter 6"},
                      CasoLinhaRuim{"tecla OK", "tecla desconhecida 'OK'"},
                      CasoLinhaRuim{"tecla ANULA F1", "texto a mais"},
                      CasoLinhaRuim{"senha 0011", "bloco de senha"},
                      CasoLinhaRuim{"chip decisao=22", "decisao deve ser um dígito"},
                      CasoLinhaRuim{"chip campo55=9F2", "campo55"},
                      CasoLinhaRuim{"evento luz", "evento desconhecido"},
                      CasoLinhaRuim{"tabelas 123", "timestamp"}));

TEST(Cenario, PessoaETabelasDoArquivo) {
  std::istringstream entrada(
      "cartao chip pan=6011000000000004|rotulo=DEBITO CONTA|nome=LIMA/JOSE\n"
      "tecla LIMPA\n"
      "senha 0011223344556677 FFFF0000000000200002\n"
      "chip decisao=0|campo55=9F270140|final=1\n"
      "evento sem-contato\n"
      "tabelas 2612140001\n");
  const Cenario cenario = LerCenario(entrada, "venda.cenario");
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(cenario.pessoa.cartao.has_value());
  const pinpadvirtual::Cartao& cartao = *cenario.pessoa.cartao;
  EXPECT_EQ(cartao.eTipo, pinpadvirtual::TipoCartao::Chip);
  EXPECT_EQ(cartao.sRotulo, "DEBITO CONTA") << "a value keeps its blanks";
  // The scenario line gives neither an expiry nor a track, so what follows the '=' comes from the
  // reader's defaults; a change to those defaults shows up here.
  EXPECT_EQ(cartao.sTrilha2, "6011000000000004=30122010000000000") << "completed from the other fields";
  EXPECT_EQ(cenario.pessoa.tecla, pinpadvirtual::Tecla::Limpa);
  ASSERT_TRUE(cenario.pessoa.senha.has_value());
  // The "senha" line holds two values separated by a blank: a block of 16 characters and then a
  // serial of 20.
  EXPECT_EQ(cenario.pessoa.senha->sBloco, "0011223344556677");
  EXPECT_EQ(cenario.pessoa.senha->sKsn, "FFFF0000000000200002");
  EXPECT_EQ(cenario.pessoa.chip.sDecisao, "0");
  EXPECT_EQ(cenario.pessoa.chip.sCampo55, "9F270140");
  EXPECT_EQ(cenario.pessoa.chip.sDecisaoFinal, "1");
  EXPECT_EQ(cenario.pessoa.chip.sSenhaOnline, "") << "a field not given keeps the default";
  EXPECT_EQ(cenario.pessoa.evento, pinpadvirtual::Evento::SemContato);
  EXPECT_EQ(cenario.sTimestampTabelas, "2612140001");
}

// The path must be in the message, since a file that does not open has no line number to point to.
TEST(Cenario, ArquivoQueNaoAbreNomeiaOArquivo) {
  try {
    pinpadvirtual::LerArquivoCenario("/nao/existe.cenario");
    FAIL();
  } catch (const std::runtime_error& erro) {
    EXPECT_NE(std::string(erro.what()).find("/nao/existe.cenario"), std::string::npos);
  }
}

TEST(Cenario, TodosOsCenariosDaPastaSaoValidosEApresentamUmCartao) {
  // Counted so that an empty folder does not let the test pass without checking a single scenario.
  int iArquivos = 0;
  for (const auto& arquivo : std::filesystem::directory_iterator(PASTA_CENARIOS)) {
    // Adds the file's path to a failure inside the loop, which would otherwise not say which
    // scenario is wrong.
    SCOPED_TRACE(arquivo.path().string());
    const Cenario cenario = pinpadvirtual::LerArquivoCenario(arquivo.path().string());
    EXPECT_TRUE(cenario.pessoa.cartao.has_value()) << "a demo sale reads a card";
    ++iArquivos;
  }
  EXPECT_GE(iArquivos, 2) << "the stripe and the chip demo";
}

TEST(Cenario, OCenarioDaDemonstracaoEValido) {
  const Cenario cenario = pinpadvirtual::LerArquivoCenario(CENARIO_DEMONSTRACAO);
  ASSERT_EQ(cenario.mRegras.count("GIN"), 1u);
  const auto& sDados = cenario.mRegras.at("GIN").sDados;
  ASSERT_TRUE(sDados.has_value());
  EXPECT_EQ(sDados->size(), 100u) << "the general information record has 100 characters";
  // The first field is 20 wide: 14 characters of text and 6 blanks. Losing blanks here would shift
  // all the fields after it.
  EXPECT_EQ(sDados->substr(0, 20), "VIRTUAL PINPAD      ");
}

class CenarioNoPinpad : public PinpadTeste {
 protected:
  // Empty on purpose: the PIN pad can start only once the test has its scenario, so each test
  // starts it itself.
  void SetUp() override {}
  void IniciarCom(const std::string& sTexto) {
    m_pasta = PastaTemporaria("pinpad-cenario");
    const auto arquivo = m_pasta / "teste.cenario";
    // The temporary stream closes at the end of this statement, before Iniciar reads the file.
    std::ofstream(arquivo) << sTexto;
    Iniciar({"", arquivo.string(), false});
  }
};

TEST_F(CenarioNoPinpad, StatusDadosENotificacoesDoArquivo) {
  IniciarCom(
      "status DSP 031\n"
      "resposta GIN 000 MEU PINPAD\n"
      "atraso GTS 10\n"
      "notificacoes GCR 10 INSIRA O CARTAO\n"
      "resposta GCR 000 CARTAO LIDO\n");
  EXPECT_EQ(Trocar("DSP000"), kAck + Quadro("DSP031"));
  // After the command and the status 000 come three digits for the length of the data: "MEU
  // PINPAD" has 10 characters, hence "010".
  EXPECT_EQ(Trocar("GIN00200"), kAck + Quadro("GIN000010MEU PINPAD"));
  EXPECT_EQ(Trocar("GTS00201"), kAck + Quadro("GTS0000100000000000")) << "a pause keeps the PIN pad's own answer";
  // The 15 characters of the text are filled with blanks to 32, the length announced. The
  // acknowledgement comes once, ahead of the first frame, so the final answer is read on its own
  // below.
  EXPECT_EQ(Trocar("GCR000"), kAck + Quadro("NTM000032INSIRA O CARTAO                 "));
  EXPECT_EQ(m_pHost->LerAteQuadro(), Quadro("GCR000011CARTAO LIDO"));
}

TEST_F(CenarioNoPinpad, DemonstracaoLeUmCartaoMagneticoDepoisDosAvisos) {
  // Starts directly from the shipped scenario and not through IniciarCom, which would write one of
  // its own.
  Iniciar({"", CENARIO_DEMONSTRACAO, false});
  EXPECT_EQ(Trocar(ComandoLeitura()), kAck + Quadro("NTM000032INSIRA OU PASSE O CARTAO        "));
  EXPECT_EQ(m_pHost->LerAteQuadro(), Quadro("NTM000032PROCESSANDO...                  "));
  const std::string sResposta = Payload(m_pHost->LerAteQuadro());
  // "GCR", status 000 and length 342 take 9 characters; the "00" after them already belongs to the
  // data. The check is fatal because the substr calls below need an answer of full length.
  ASSERT_EQ(sResposta.substr(0, 11), "GCR00034200") << sResposta;
  // Offsets into the data get 9 added for the header. The field is two digits of length, 16, and
  // the card number filled with blanks to 19, which makes 21 characters.
  EXPECT_EQ(sResposta.substr(9 + 233, 21), "164999990000000015   ");
  // The holder's name has 20 characters and is filled with blanks to the 26 of its field.
  EXPECT_EQ(sResposta.substr(9 + 275, 26), "CLIENTE/DEMONSTRACAO      ");
}

TEST_F(CenarioNoPinpad, LinhaRuimImpedeOPinpadDeComecar) {
  // IniciarCom is not used, so that only the start itself stands inside EXPECT_THROW and an error
  // in preparing the file is not mistaken for the expected one.
  m_pasta = PastaTemporaria("pinpad-cenario");
  const auto arquivo = m_pasta / "ruim.cenario";
  std::ofstream(arquivo) << "status DSP 031\nstatus DSP\n";
  EXPECT_THROW(Iniciar({"", arquivo.string(), false}), std::runtime_error);
  // symlink_status looks at the link itself. A plain exists would follow it and report false for a
  // link left dangling, hiding the very thing tested.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_pasta / "COM1")))
      << "no link is left for a PIN pad that did not start";
}

}  // namespace
}  // namespace testes
