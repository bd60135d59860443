// Faults on request: each shows on the wire as asked, and wears off after the frames it was given.
#include <functional>

#include "pinpad_teste.h"

namespace testes {
namespace {

using pinpadvirtual::PinpadVirtual;

// Faults about taking the host's frames: what each of three transmissions of "OPN" meets.
struct CasoRecusa {
  const char* pcNome;
  // Kept as a function because the cases are built before a PIN pad exists; the test body calls it
  // on the fixture's own.
  std::function<void(PinpadVirtual&)> armar;
  std::array<std::string, 3> asRespostas;  // bytes the host sees after each transmission
};
// Names the case in GoogleTest's messages, since the function it holds has no readable form.
void PrintTo(const CasoRecusa& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

const std::string kRespostaOpn = kAck + Quadro("OPN000000");

class FalhasDeRecusa : public PinpadTeste, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(FalhasDeRecusa, CadaTransmissaoTemOQueAFalhaManda) {
  GetParam().armar(*m_pPinpad);
  for (std::size_t i = 0; i < GetParam().asRespostas.size(); ++i) {
    SCOPED_TRACE("transmissão " + std::to_string(i + 1));
    m_pHost->Enviar(Quadro("OPN000"));
    // Reads until the line is quiet rather than up to a frame, so an empty answer can be told
    // apart and extra bytes after the expected ones would fail too.
    EXPECT_EQ(m_pHost->LerAteSilencio(), GetParam().asRespostas[i]);
  }
  ASSERT_TRUE(m_pPinpad->AguardarRecebidos(3, 3000));
  for (const auto& stRecebido : m_pPinpad->Recebidos())
    EXPECT_TRUE(stRecebido.bQuadro && stRecebido.bCheckOk) << "a refused frame is recorded all the same";
}

// The count given to a fault is the number of frames it affects. NakNosProximos(2) refuses the
// first two transmissions and the third gets ACK and answer; SilencioNosProximos(1) leaves the
// second already normal. The last lambda names the tests, and GoogleTest needs those names unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhasDeRecusa,
    ::testing::Values(
        CasoRecusa{"Nak", [](PinpadVirtual& p) { p.NakNosProximos(2); }, {kNak, kNak, kRespostaOpn}},
        CasoRecusa{"Silencio", [](PinpadVirtual& p) { p.SilencioNosProximos(1); }, {"", kRespostaOpn, kRespostaOpn}},
        CasoRecusa{"SemResposta", [](PinpadVirtual& p) { p.SemRespostaNosProximos(2); }, {kAck, kAck, kRespostaOpn}}),
    [](const auto& info) { return std::string(info.param.pcNome); });

class Falhas : public PinpadTeste {};

TEST_F(Falhas, CheckErradoUmaVezEONakDoHostTrazACopiaBoa) {
  m_pPinpad->CheckErradoNaProximaResposta();
  const std::string sBoa = Quadro("OPN000000");
  std::string sRuim = sBoa;
  // All eight bits of the last check byte are inverted; the rest of the frame goes out as it
  // should.
  sRuim.back() = static_cast<char>(sRuim.back() ^ 0xFF);
  EXPECT_EQ(Trocar("OPN000"), kAck + sRuim);
  // The repeat carries the correct check: the fault touches one transmission, not the frame kept
  // for repeating.
  m_pHost->Enviar(kNak);
  EXPECT_EQ(m_pHost->LerAteQuadro(), sBoa);
  EXPECT_EQ(Trocar("OPN000"), kAck + sBoa) << "the fault wore off";
}

TEST_F(Falhas, RuidoAntesDoSynDaProximaResposta) {
  // The explicit length keeps the final zero byte, which would otherwise end the string. The noise
  // also holds a 0x06, the same value as an ACK, and comes after the real one.
  m_pPinpad->RuidoAntesDoProximoSyn(std::string("\x06zz\x00", 4));
  EXPECT_EQ(Trocar("OPN000"), kAck + std::string("\x06zz\x00", 4) + Quadro("OPN000000"));
  EXPECT_EQ(Trocar("OPN000"), kAck + Quadro("OPN000000"));
}

// The first part is on the line at once; the rest never comes before its time, so a read made as soon
// as the first bytes are there sees a frame cut in two.
void ConferirEmDuasPartes(HostCru& host, const std::string& sQuadro) {
  const std::string sPrimeira = host.LerDisponivel();
  ASSERT_FALSE(sPrimeira.empty());
  ASSERT_LT(sPrimeira.size(), sQuadro.size()) << "the response came whole";
  EXPECT_EQ(sPrimeira, sQuadro.substr(0, sPrimeira.size()));
  EXPECT_EQ(sPrimeira + host.Ler(sQuadro.size() - sPrimeira.size()), sQuadro);
}

TEST_F(Falhas, PausaDentroDaProximaResposta) {
  m_pPinpad->PausaDentroDaProximaResposta(300);
  m_pHost->Enviar(Quadro("GIN00200"));
  // Taking one byte leaves in the host's buffer whatever part of the answer came with the ACK, and
  // LerDisponivel hands that over without waiting for more.
  EXPECT_EQ(m_pHost->Ler(1), kAck);
  const std::string sQuadro = Quadro("GIN000100VIRTUAL PINPAD      PPV-100            C1.0.0               1.08"
                                     "PPV 1.0.0       PPV00000000000000001");
  ConferirEmDuasPartes(*m_pHost, sQuadro);
  EXPECT_EQ(Trocar("OPN000"), kAck + Quadro("OPN000000"));
}

TEST_F(Falhas, ProximaRespostaDivididaEmDuasEscritas) {
  m_pPinpad->DividirProximaResposta();
  m_pHost->Enviar(Quadro("OPN000"));
  EXPECT_EQ(m_pHost->Ler(1), kAck);
  ConferirEmDuasPartes(*m_pHost, Quadro("OPN000000"));
}

// Two cancels are armed to go unanswered, so the third gets its EOT and shows that the count ran
// out.
TEST_F(Falhas, CanIgnoradoSemEot) {
  m_pPinpad->SemEotNosProximosCancelamentos(2);
  m_pHost->Enviar(kCan);
  EXPECT_EQ(m_pHost->LerAteSilencio(), "");
  m_pHost->Enviar(kCan);
  EXPECT_EQ(m_pHost->LerAteSilencio(), "");
  m_pHost->Enviar(kCan);
  EXPECT_EQ(m_pHost->Ler(1), kEot);
  ASSERT_TRUE(m_pPinpad->AguardarRecebidos(3, 3000));
  EXPECT_EQ(m_pPinpad->Recebidos().size(), 3u) << "every CAN is recorded, answered or not";
}

TEST_F(Falhas, TempoDeLinhaEntregaOMesmoConteudo) {
  // Repeats the bad check and NAK exchange with the third setting on. Bytes are compared and no
  // time is measured.
  Iniciar({"", "", true});
  m_pPinpad->CheckErradoNaProximaResposta();
  const std::string sBoa = Quadro("OPN000000");
  std::string sRuim = sBoa;
  sRuim.back() = static_cast<char>(sRuim.back() ^ 0xFF);
  EXPECT_EQ(Trocar("OPN000"), kAck + sRuim);
  m_pHost->Enviar(kNak);
  EXPECT_EQ(m_pHost->LerAteQuadro(), sBoa);
}

}  // namespace
}  // namespace testes
