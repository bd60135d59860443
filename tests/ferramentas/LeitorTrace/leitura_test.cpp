// Reading traces back: what the writers wrote comes out byte for byte, and a file of another kind is
// refused with the reason.
#include <array>
#include <ostream>
#include <string>

#include "DLL/Pinvex/BlocoTrace.h"
#include "ferramentas/LeitorTrace/LeitorTrace.h"
#include "tests/ferramentas/LeitorTrace/leitor_auxiliar.h"

namespace {

using namespace teste_leitor;
using leitortrace::TipoTrace;

TEST_F(LeitorTeste, TracePinvexCifradoVoltaAoTextoPlano) {
  const std::string sPlano = LerArquivo(TracePinvex(true));
  const std::string sCifrado = LerArquivo(TracePinvex(false));
  // Makes sure the second file really is enciphered; if both were plain, the comparisons below
  // would prove nothing.
  ASSERT_EQ(sCifrado.find("Erro em SerialOpen"), std::string::npos);
  const leitortrace::Leitura leitura = leitortrace::LerTracePinvex(sCifrado);
  ASSERT_TRUE(leitura.bOk) << leitura.sErro;
  // The two files were written a moment apart: their banners may differ in the seconds only.
  ASSERT_EQ(leitura.sTexto.size(), sPlano.size());
  EXPECT_NE(leitura.sTexto.find("Erro em SerialOpen da porta COM3\nIO_Pinpad_Thread encerrando opera\xE7\xE3o\n"),
            std::string::npos);
  // Only the last 100 characters are compared, which leaves the banner's time out. The text must
  // be at least that long, or the subtraction wraps and substr throws.
  EXPECT_EQ(leitura.sTexto.substr(leitura.sTexto.size() - 100), sPlano.substr(sPlano.size() - 100));
}

// The same line is written twice, plain and scrambled, and the plain file serves as the expected
// result.
TEST_F(LeitorTeste, TracePrintDebEmbaralhadoVoltaAoTexto) {
  const std::string sPlano = LerArquivo(TracePrintDeb(true));
  const leitortrace::Leitura leitura = leitortrace::LerTracePrintDeb(LerArquivo(TracePrintDeb(false)));
  ASSERT_TRUE(leitura.bOk) << leitura.sErro;
  ASSERT_EQ(leitura.sTexto.size(), sPlano.size());
  // Past the time stamp the lines are the same.
  EXPECT_EQ(leitura.sTexto.substr(23), sPlano.substr(23));
  // Print was given no line break, so the one expected here was added by the writer.
  EXPECT_NE(leitura.sTexto.find("opera\xE7\xE3o 7 conclu\xED" "da\n"), std::string::npos);
}

// With Automatico the caller learns from the field tipo which of the two formats was recognised.
TEST_F(LeitorTeste, AutomaticoReconheceCadaTipo) {
  const leitortrace::Leitura pinvex = leitortrace::LerTrace(LerArquivo(TracePinvex(false)), TipoTrace::Automatico);
  EXPECT_TRUE(pinvex.bOk);
  EXPECT_EQ(pinvex.tipo, TipoTrace::Pinvex);
  const leitortrace::Leitura printDeb =
      leitortrace::LerTrace(LerArquivo(TracePrintDeb(false)), TipoTrace::Automatico);
  EXPECT_TRUE(printDeb.bOk);
  EXPECT_EQ(printDeb.tipo, TipoTrace::PrintDeb);
}

// When neither format fits, the error must mention both, so that the user sees why each was ruled
// out.
TEST_F(LeitorTeste, ArquivosEmTextoPlanoNaoSaoTraceDeNenhumTipo) {
  for (const fs::path& caminho : {TracePinvex(true), TracePrintDeb(true)}) {
    const leitortrace::Leitura leitura = leitortrace::LerTrace(LerArquivo(caminho), TipoTrace::Automatico);
    EXPECT_FALSE(leitura.bOk) << caminho;
    EXPECT_NE(leitura.sErro.find("Pinvex"), std::string::npos) << leitura.sErro;
    EXPECT_NE(leitura.sErro.find("CPrintDeb"), std::string::npos) << leitura.sErro;
  }
}

// A forced type is final: the reader does not fall back on the other format, even when that one
// would fit.
TEST_F(LeitorTeste, TipoForcadoNaoLeOOutro) {
  EXPECT_FALSE(leitortrace::LerTrace(LerArquivo(TracePrintDeb(false)), TipoTrace::Pinvex).bOk);
  EXPECT_FALSE(leitortrace::LerTrace(LerArquivo(TracePinvex(false)), TipoTrace::PrintDeb).bOk);
}

// Enciphered blocks made by hand, to put a bad length where the test wants it.
std::string Cifrados(std::initializer_list<pinvex::BlocoTrace> blocos) {
  pinvex::CifraTrace cifra;
  std::string sCifrado;
  // Taken by value because Cifrar changes the block in place and the elements of an
  // initializer_list are const.
  for (pinvex::BlocoTrace bloco : blocos) {
    // EXPECT and not ASSERT, since this function returns a string.
    EXPECT_TRUE(cifra.Cifrar(bloco));
    sCifrado.append(bloco.begin(), bloco.end());
  }
  return sCifrado;
}

struct CasoInvalido {
  const char* pcNome;
  std::string sConteudo;
  const char* pcMotivo;  // part of the error
};

void PrintTo(const CasoInvalido& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// Needs no folder or writer, as the contents are made in memory.
class PinvexInvalido : public ::testing::TestWithParam<CasoInvalido> {};

TEST_P(PinvexInvalido, RecusadoComOMotivo) {
  const leitortrace::Leitura leitura = leitortrace::LerTracePinvex(GetParam().sConteudo);
  EXPECT_FALSE(leitura.bOk);
  // A refusal gives back no partial text, not even in ComprimentoZero, where the first block is
  // good.
  EXPECT_TRUE(leitura.sTexto.empty());
  EXPECT_NE(leitura.sErro.find(GetParam().pcMotivo), std::string::npos) << leitura.sErro;
}

// A block has 8 bytes, and the first one, once deciphered, is the length of its text, from 1 to 6.
// Messages count blocks from 1 and bytes from 0, so the second block is "bloco 2 (byte 8)". The
// two blocks of 'x' fail earlier, on size alone: 7 and 12 do not divide by 8.
INSTANTIATE_TEST_SUITE_P(
    Casos, PinvexInvalido,
    ::testing::Values(
        CasoInvalido{"SeteBytes", std::string(7, 'x'), "tamanho de 7 bytes nao e multiplo de 8"},
        CasoInvalido{"DozeBytes", std::string(12, 'x'), "tamanho de 12 bytes nao e multiplo de 8"},
        CasoInvalido{"ComprimentoZero", Cifrados({{1, 'a', 0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 7}}),
                     "bloco 2 (byte 8) decifra com comprimento 0, fora de 1 a 6"},
        CasoInvalido{"ComprimentoSete", Cifrados({{7, 1, 2, 3, 4, 5, 6, 7}}),
                     "bloco 1 (byte 0) decifra com comprimento 7, fora de 1 a 6"}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// Size 0 is a multiple of 8 and has no block that could be wrong, so an empty file is accepted and
// not refused as unknown.
TEST(Leitor, ArquivoVazioEUmTraceSemTexto) {
  const leitortrace::Leitura leitura = leitortrace::LerTrace("", TipoTrace::Automatico);
  EXPECT_TRUE(leitura.bOk);
  EXPECT_TRUE(leitura.sTexto.empty());
}

}  // namespace
