// The link against the virtual PIN pad, seen from inside the library: transmissions and their
// acknowledgement, cancel, assembly of what arrives, the response queue and the waits.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Pinpadthread.h"
#include "DLL/Pinvex/Serial.h"
#include "pinpad_de_teste.h"

namespace {

using testepinvex::PinpadDeTeste;

constexpr int PORTA = 5;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t CAN = 0x18;

class LinkPinpad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pinvex::SerialOpen("COM" + std::to_string(PORTA), 19200, 8, 0, 0), 0);
    pinvex::PinpadThreadStart();
    ASSERT_TRUE(pinvex::PinpadThreadRodando());
  }
  void TearDown() override {
    pinvex::PinpadThreadStop();
    pinvex::SerialClose();
    pinvex::Biblioteca().bComandoEmAndamento = false;
  }

  static bool Enviar(const std::string& sRegistro) {
    return pinvex::PinpadSendCommand(reinterpret_cast<const std::uint8_t*>(sRegistro.data()), sRegistro.size());
  }
  static int Aguardar(const char* pcMnemonico, std::uint32_t iLimiteMs, char* pcNotificacao = nullptr) {
    return pinvex::PinpadWaitResponse(pcMnemonico, iLimiteMs, pcNotificacao);
  }
  static std::string Buffer(std::size_t iTamanho) {
    return std::string(reinterpret_cast<const char*>(pinvex::Biblioteca().acBufferComando.data()), iTamanho);
  }
  // Sends the frames to the host, then one with a bad check value, and waits for the host's NAK of that
  // one: by then everything before it went through the assembly. A cancel first makes sure that the PIN
  // pad is answering before it is told to send on its own.
  void EntregarEmOrdem(const std::vector<std::string>& vsPayloads) {
    ASSERT_TRUE(pinvex::PinpadCancel());
    m_pinpad->LimparRegistro();
    std::string sBytes;
    for (const auto& s : vsPayloads) sBytes += pinpadvirtual::Enquadrar(s);
    std::string sRuim = pinpadvirtual::Enquadrar("ZZZ000000");
    sRuim.back() = static_cast<char>(sRuim.back() ^ 0x55);
    const std::size_t iAntes = m_pinpad->Recebidos().size();
    m_pinpad->EnviarBrutos(sBytes + sRuim);
    ASSERT_TRUE(m_pinpad->AguardarRecebidos(iAntes + 1, 10000));
    ASSERT_EQ(m_pinpad.Controles(NAK), 1);
    m_pinpad->LimparRegistro();
  }

  PinpadDeTeste m_pinpad{PORTA};
};

struct CasoTransmissao {
  const char* pcNome;
  int iNaks;
  int iSilencios;
  bool bReconhecido;
  std::size_t iTransmissoes;
};

void PrintTo(const CasoTransmissao& c, std::ostream* os) { *os << c.pcNome; }

class Transmissoes : public LinkPinpad, public ::testing::WithParamInterface<CasoTransmissao> {};

// Only NAK earns another transmission, three in all; silence ends the send after one.
TEST_P(Transmissoes, AteTresQuandoOPinpadPedeRepeticao) {
  if (GetParam().iNaks > 0) m_pinpad->NakNosProximos(GetParam().iNaks);
  if (GetParam().iSilencios > 0) m_pinpad->SilencioNosProximos(GetParam().iSilencios);
  EXPECT_EQ(Enviar("DSP032PAGAMENTO APROVADO         "), GetParam().bReconhecido);
  const auto vsQuadros = m_pinpad.Quadros();
  EXPECT_EQ(vsQuadros.size(), GetParam().iTransmissoes);
  for (const auto& s : vsQuadros) EXPECT_EQ(s, "DSP032PAGAMENTO APROVADO         ");
}

INSTANTIATE_TEST_SUITE_P(Casos, Transmissoes,
                         ::testing::Values(CasoTransmissao{"AckDeCara", 0, 0, true, 1},
                                           CasoTransmissao{"NakDuasVezesDepoisAck", 2, 0, true, 3},
                                           CasoTransmissao{"NakTresVezes", 3, 0, false, 3},
                                           CasoTransmissao{"Silencio", 0, 1, false, 1}),
                         [](const auto& info) { return info.param.pcNome; });

TEST_F(LinkPinpad, SilencioDesisteSoDepoisDeDoisSegundos) {
  m_pinpad->SilencioNosProximos(1);
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_FALSE(Enviar("OPN000"));
  EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(2000));
}

class TamanhoDoQuadro : public LinkPinpad, public ::testing::WithParamInterface<std::size_t> {
 protected:
  static std::string RegistroDeQuadro(std::size_t iTamQuadro) { return "DEX" + std::string(iTamQuadro - 4 - 3, 'x'); }
  // The shortest of three sends of the record, each answered and its answer taken before the next: an
  // answer arriving during a send would stand for the ACK.
  static std::chrono::steady_clock::duration MaisCurtoDeTres(const std::string& sRegistro) {
    auto iMaisCurto = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 3; ++i) {
      const auto inicio = std::chrono::steady_clock::now();
      EXPECT_TRUE(Enviar(sRegistro));
      iMaisCurto = std::min(iMaisCurto, std::chrono::steady_clock::now() - inicio);
      EXPECT_NE(Aguardar("DEX", 5000), 31) << "the PIN pad answers (whatever it makes of the record)";
    }
    return iMaisCurto;
  }
};

// A frame of a multiple of 64 bytes goes out with a pause of 100 ms before its last byte; any other in
// one write. The pause itself is what is checked: a split send never takes less than 100 ms; an unsplit
// one takes no more than a short frame (never split) sent on the same machine at the same time, plus the
// pause it must not have. The shortest of a few sends keeps a busy moment out of either figure.
TEST_P(TamanhoDoQuadro, MultiploDe64LevaCemMsAntesDoUltimoByte) {
  constexpr auto PAUSA = std::chrono::milliseconds(100);
  constexpr std::size_t TAM_QUADRO_CURTO = 20;
  const std::size_t iTamQuadro = GetParam();
  const std::string sRegistro = RegistroDeQuadro(iTamQuadro);
  const auto iMaisCurto = MaisCurtoDeTres(sRegistro);
  EXPECT_EQ(m_pinpad.Quadros(), std::vector<std::string>(3, sRegistro)) << "the frame arrives whole either way";
  if (iTamQuadro % 64 == 0) {
    EXPECT_GE(iMaisCurto, PAUSA);
  } else {
    const auto iReferencia = MaisCurtoDeTres(RegistroDeQuadro(TAM_QUADRO_CURTO));
    EXPECT_LT(iMaisCurto, iReferencia + PAUSA);
  }
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, TamanhoDoQuadro, ::testing::Values(63, 64, 65, 128));

TEST_F(LinkPinpad, RespostaComCheckErradoGanhaUmNakEACopiaBoaEntraNaFila) {
  m_pinpad->DefinirResposta("GIN", {0, "INFO-DO-PINPAD", 0});
  m_pinpad->CheckErradoNaProximaResposta();
  ASSERT_TRUE(Enviar("GIN00200"));
  EXPECT_EQ(Aguardar("GIN", 5000), 0);
  EXPECT_EQ(Buffer(23), "GIN000014INFO-DO-PINPAD");
  EXPECT_EQ(m_pinpad.Controles(NAK), 1);
  EXPECT_EQ(Aguardar("GIN", 0), 31) << "the bad copy was not queued";
}

TEST_F(LinkPinpad, RuidoAntesDoSynEIgnorado) {
  m_pinpad->DefinirResposta("GTS", {0, "0123456789", 0});
  m_pinpad->RuidoAntesDoProximoSyn(std::string("\x06\x15xyz\x17", 6));
  ASSERT_TRUE(Enviar("GTS00200"));
  EXPECT_EQ(Aguardar("GTS", 5000), 0);
  EXPECT_EQ(Buffer(19), "GTS0000100123456789");
  EXPECT_EQ(m_pinpad.Controles(NAK), 0);
}

TEST_F(LinkPinpad, RespostaPartidaEmDuasEscritasChegaInteira) {
  m_pinpad->DefinirResposta("GTS", {0, "0123456789", 0});
  m_pinpad->DividirProximaResposta();
  ASSERT_TRUE(Enviar("GTS00200"));
  EXPECT_EQ(Aguardar("GTS", 5000), 0);
  EXPECT_EQ(Buffer(19), "GTS0000100123456789");
}

TEST_F(LinkPinpad, PausaDeMaisDeUmSegundoDentroDaRespostaPerdeAResposta) {
  m_pinpad->DefinirResposta("GTS", {0, "0123456789", 0});
  m_pinpad->PausaDentroDaProximaResposta(1300);
  ASSERT_TRUE(Enviar("GTS00200"));
  EXPECT_EQ(Aguardar("GTS", 3000), 31);
  EXPECT_EQ(m_pinpad.Controles(NAK), 0) << "a torn frame is dropped without a NAK";
}

TEST_F(LinkPinpad, ADecimaPrimeiraRespostaSemNinguemRetirarSePerde) {
  std::vector<std::string> vsPayloads;
  for (char c = 'A'; c <= 'K'; ++c) vsPayloads.push_back(std::string("RA") + c + "000001" + c);
  EntregarEmOrdem(vsPayloads);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Aguardar(vsPayloads[i].substr(0, 3).c_str(), 0), 0) << vsPayloads[i];
    EXPECT_EQ(Buffer(10), vsPayloads[i]);
  }
  EXPECT_EQ(Aguardar("RAK", 0), 31) << "the eleventh found the queue full";
}

TEST_F(LinkPinpad, QuadroMaiorQueOBufferOuQueAPosicaoDaFilaEDescartado) {
  EntregarEmOrdem({"GIN000" + std::string(5000, 'p'), "GIN000" + std::string(12000, 'q'), "GIN000003fim"});
  EXPECT_EQ(Aguardar("GIN", 0), 0);
  EXPECT_EQ(Buffer(12), "GIN000003fim");
  EXPECT_EQ(Aguardar("GIN", 0), 31);
}

TEST_F(LinkPinpad, EsperaDescartaOutrosMnemonicosENotificacoesSemArea) {
  EntregarEmOrdem({"XYZ000000", "NTM000032" + std::string(32, 'n'), "GIN000003abc", "DSP000000"});
  EXPECT_EQ(Aguardar("GIN", 5000), 0);
  EXPECT_EQ(Buffer(12), "GIN000003abc");
  EXPECT_EQ(Buffer(pinvex::TAM_BUFFER_COMANDO), "GIN000003abc" + std::string(pinvex::TAM_BUFFER_COMANDO - 12, '\0'))
      << "the command buffer is cleared before each response";
  EXPECT_EQ(Aguardar("DSP", 0), 0) << "what came after the match stays queued";
  EXPECT_EQ(Aguardar("XYZ", 0), 31) << "dropped on the way to GIN";
}

struct CasoNotificacao {
  std::string sPayload;
  std::string sArea;
};

void PrintTo(const CasoNotificacao& c, std::ostream* os) { *os << c.sPayload; }

class Notificacao : public LinkPinpad, public ::testing::WithParamInterface<CasoNotificacao> {};

// The area is exactly 32 characters: longer texts are cut, shorter ones padded with spaces, nothing after.
TEST_P(Notificacao, PreencheExatamenteTrintaEDoisCaracteres) {
  EntregarEmOrdem({GetParam().sPayload});
  char acArea[40];
  std::memset(acArea, '#', sizeof acArea);
  EXPECT_EQ(Aguardar("GCR", 5000, acArea), 2);
  EXPECT_EQ(std::string(acArea, 32), GetParam().sArea);
  EXPECT_EQ(std::string(acArea + 32, 8), std::string(8, '#'));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Notificacao,
    ::testing::Values(CasoNotificacao{"NTM000040INSIRA OU PASSE O CARTAO        APROXIME",
                                      "INSIRA OU PASSE O CARTAO        "},
                      CasoNotificacao{"NTM000005AGUAR", "AGUAR" + std::string(27, ' ')},
                      CasoNotificacao{"NTM000032" + std::string(16, 'a') + std::string(16, 'b'),
                                      std::string(16, 'a') + std::string(16, 'b')},
                      CasoNotificacao{"NTM000000", std::string(32, ' ')}));

TEST_F(LinkPinpad, EsperaComLimiteZeroEFilaVaziaVoltaNaHora) {
  EXPECT_EQ(Aguardar("GCR", 0), 31);
  pinvex::Biblioteca().bComandoEmAndamento = true;
  EXPECT_EQ(Aguardar("GCR", 0), 1);
}

TEST_F(LinkPinpad, CancelamentoEsperaOEotEIgnoraOResto) {
  EXPECT_TRUE(pinvex::PinpadCancel());
  EXPECT_EQ(m_pinpad.Controles(CAN), 1);
  m_pinpad->LimparRegistro();
  m_pinpad->SemEotNosProximosCancelamentos(1);
  EXPECT_TRUE(pinvex::PinpadCancel()) << "the second CAN is confirmed";
  EXPECT_EQ(m_pinpad.Controles(CAN), 2);
}

TEST_F(LinkPinpad, CancelamentoDesisteDepoisDoTerceiroCan) {
  m_pinpad->SemEotNosProximosCancelamentos(3);
  EXPECT_FALSE(pinvex::PinpadCancel());
  EXPECT_EQ(m_pinpad.Controles(CAN), 3);
}

}  // namespace
