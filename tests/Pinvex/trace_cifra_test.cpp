// The enciphered form: blocks of at most six bytes with their length and fill counter, DES in ECB mode
// under the build's key. The files are deciphered here with libgcrypt on its own, so that a fault in the
// library's cipher code cannot hide itself.
#include <gcrypt.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DLL/Pinvex/BlocoTrace.h"
#include "DLL/Pinvex/Trace.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;
using Bloco = std::array<std::uint8_t, 8>;

// Reads the key as 16 hex digits, two for each byte: i = 1 takes the digits at positions 2 and 3.
Bloco ChaveDaCompilacao() {
  const std::string sHexa = PINVEX_CHAVE_TRACE;
  Bloco chave{};
  for (std::size_t i = 0; i < chave.size(); ++i)
    chave[i] = static_cast<std::uint8_t>(std::stoi(sHexa.substr(2 * i, 2), nullptr, 16));
  return chave;
}

// Every 8-byte block of the file, deciphered with DES-ECB.
std::vector<Bloco> Decifrar(const std::string& sCifrado) {
  // GoogleTest's ASSERT macros need a function that returns void, so this helper uses EXPECT and
  // carries on after a failure. A tail shorter than eight bytes is then left out by the division
  // below.
  EXPECT_EQ(sCifrado.size() % 8, 0u);
  // libgcrypt wants this call before its other functions, since it also initialises the library.
  EXPECT_NE(gcry_check_version(nullptr), nullptr);
  gcry_cipher_hd_t hCifra = nullptr;
  EXPECT_EQ(gcry_cipher_open(&hCifra, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0), 0u);
  const Bloco chave = ChaveDaCompilacao();
  gcry_cipher_setkey(hCifra, chave.data(), chave.size());
  std::vector<Bloco> blocos(sCifrado.size() / 8);
  for (std::size_t i = 0; i < blocos.size(); ++i) {
    std::copy_n(sCifrado.data() + 8 * i, 8, blocos[i].begin());
    // With a null input of length 0, libgcrypt deciphers the buffer in place. ECB keeps no state
    // between blocks, so one handle serves them all.
    EXPECT_EQ(gcry_cipher_decrypt(hCifra, blocos[i].data(), 8, nullptr, 0), 0u);
  }
  gcry_cipher_close(hCifra);
  return blocos;
}

// Joins the text of the blocks: byte 0 gives the length and the text starts at byte 1.
std::string Texto(const std::vector<Bloco>& blocos) {
  std::string sTexto;
  for (const Bloco& bloco : blocos) {
    EXPECT_TRUE(bloco[0] >= 1 && bloco[0] <= 6) << "length byte " << int(bloco[0]);
    // The check above does not stop the loop, so the length is held to 6 here to keep a wrong one
    // from reading past the block.
    sTexto.append(reinterpret_cast<const char*>(bloco.data()) + 1, std::min<std::size_t>(bloco[0], 6));
  }
  return sTexto;
}

// The fill bytes of every block, in file order.
std::vector<std::uint8_t> Preenchimento(const std::vector<Bloco>& blocos) {
  std::vector<std::uint8_t> preenchimento;
  // The fill starts right after the text. A length of 6 leaves only byte 7, and a length of 1
  // leaves bytes 2 to 7, six in all.
  for (const Bloco& bloco : blocos)
    for (std::size_t i = 1u + std::min<std::size_t>(bloco[0], 6); i < 8; ++i) preenchimento.push_back(bloco[i]);
  return preenchimento;
}

// The fill counter runs on by one for each fill byte and wraps from 255 to 0.
void EsperarContadorSeguido(const std::vector<std::uint8_t>& preenchimento) {
  // The sum is an int, so without the cast 255 + 1 would be compared as 256 instead of 0. An
  // ASSERT that fails here leaves only this helper, and the calling test goes on.
  for (std::size_t i = 1; i < preenchimento.size(); ++i)
    ASSERT_EQ(preenchimento[i], static_cast<std::uint8_t>(preenchimento[i - 1] + 1)) << "fill byte " << i;
}

class TraceCifrado : public TraceTeste {
 protected:
  void SetUp() override {
    TraceTeste::SetUp();
    // Has to come before a test calls AbrirTraces, because the opening banner must be enciphered
    // as well.
    pinvex::DefinirTextoPlano(false);
  }
  const std::string m_sDebug = m_pasta / "pinpad.log";
  const std::string m_sSerial = m_pasta / "serial.log";
};

TEST_F(TraceCifrado, TrezeBytesDaoBlocosDeSeisSeisEUmComSeisDePreenchimento) {
  pinvex::AbrirTraces(m_sDebug, "");
  // Measured with the banner already in the file, so the growth is the line's alone: 13 bytes make
  // blocks of 6, 6 and 1, which is 3 * 8 = 24 bytes.
  const std::size_t iAntes = fs::file_size(m_sDebug);
  pinvex::print_debug("%s", "ABCDEFGHIJKL\n");
  const std::string sCifrado = LerArquivo(m_sDebug);
  ASSERT_EQ(sCifrado.size(), iAntes + 24);
  EXPECT_EQ(sCifrado.find("ABCDEF"), std::string::npos);

  const std::vector<Bloco> blocos = Decifrar(sCifrado);
  // The opening banner went first, through the same counter.
  const std::vector<std::uint8_t> preenchimentoBanner = Preenchimento({blocos.begin(), blocos.end() - 3});
  // back() on an empty vector is undefined, so the test has to stop here if the banner left no
  // fill bytes.
  ASSERT_FALSE(preenchimentoBanner.empty());
  // The line carries on from the banner's last fill byte. Its blocks use 1 + 1 + 6 = 8 counter
  // values, Mais(0) to Mais(7), and the cast in Mais keeps them right if the counter wraps among
  // them.
  const std::uint8_t c = static_cast<std::uint8_t>(preenchimentoBanner.back() + 1);
  const auto Mais = [c](int i) { return static_cast<std::uint8_t>(c + i); };
  EXPECT_EQ(blocos[blocos.size() - 3], (Bloco{6, 'A', 'B', 'C', 'D', 'E', 'F', Mais(0)}));
  EXPECT_EQ(blocos[blocos.size() - 2], (Bloco{6, 'G', 'H', 'I', 'J', 'K', 'L', Mais(1)}));
  EXPECT_EQ(blocos[blocos.size() - 1], (Bloco{1, '\n', Mais(2), Mais(3), Mais(4), Mais(5), Mais(6), Mais(7)}));
  EXPECT_EQ(SemHorario(Texto(blocos)), BANNER_ABERTURA + "ABCDEFGHIJKL\n");
}

TEST_F(TraceCifrado, CadaByteRecebidoEUmBlocoEOContadorDaVoltaEm255) {
  pinvex::AbrirTraces(m_sDebug, m_sSerial);
  // 60 bytes of six fill bytes each, past one whole turn of the counter.
  std::string sRecebido;
  for (int i = 0; i < 60; ++i) {
    sRecebido.push_back(static_cast<char>('0' + i % 10));
    // Received bytes are not gathered into larger blocks: each call writes a whole block with one
    // byte of text.
    pinvex::SerialTraceRecebido(static_cast<std::uint8_t>(sRecebido.back()));
  }
  const std::vector<Bloco> blocos = Decifrar(LerArquivo(m_sSerial));
  ASSERT_EQ(blocos.size(), 61u);  // the colour code, then one block per byte
  EXPECT_EQ(Texto(blocos), "\x1B[33m" + sRecebido);
  const std::vector<std::uint8_t> preenchimento = Preenchimento(blocos);
  // The colour code has five bytes and so leaves 2 fill bytes. The 60 bytes leave 6 each, 360 in
  // all, which is more than the counter's 256 values.
  ASSERT_EQ(preenchimento.size(), 2u + 60u * 6u);
  EsperarContadorSeguido(preenchimento);
}

// Writes to the two traces in turn, so that a counter shared between them would leave gaps in the
// fill bytes of both files.
TEST_F(TraceCifrado, CadaArquivoTemSeuContador) {
  pinvex::AbrirTraces(m_sDebug, m_sSerial);
  for (int i = 0; i < 20; ++i) {
    pinvex::print_debug("linha %d\n", i);
    pinvex::SerialTraceEnviado(reinterpret_cast<const std::uint8_t*>("\x18"), 1);
    pinvex::SerialTraceEvento("<%s CLOSE>\n", "10:20:30");
  }
  pinvex::FecharTraces();
  const std::vector<Bloco> debug = Decifrar(LerArquivo(m_sDebug));
  const std::vector<Bloco> serial = Decifrar(LerArquivo(m_sSerial));
  EsperarContadorSeguido(Preenchimento(debug));
  EsperarContadorSeguido(Preenchimento(serial));
  EXPECT_NE(SemHorario(Texto(debug)).find("linha 19\n" + BANNER_FECHAMENTO), std::string::npos);
}

TEST_F(TraceCifrado, RotacaoCifradaMantemBannersLegiveis) {
  // Small enough that the opening banner alone has to fill the file. The banner still goes in
  // because the file starts empty, and the next line causes the move.
  pinvex::DefinirLimiteTamanhoTrace(64);
  pinvex::AbrirTraces(m_sDebug, "");
  pinvex::print_debug("linha\n");
  EXPECT_EQ(SemHorario(Texto(Decifrar(LerArquivo(m_pasta / "pinpadAnt.log")))), BANNER_ABERTURA + BANNER_BACKUP);
  EXPECT_EQ(SemHorario(Texto(Decifrar(LerArquivo(m_sDebug)))), BANNER_CONTINUACAO + "linha\n");
}

// One call of MontarBlocoTrace: the text and the counter that go in, the block that comes out, and
// the counter as the call must leave it for the next block.
struct CasoBloco {
  std::vector<std::uint8_t> pedaco;
  std::uint8_t iContador;
  Bloco esperado;
  std::uint8_t iContadorDepois;
};

void PrintTo(const CasoBloco& caso, std::ostream* pSaida) { *pSaida << caso.pedaco.size() << " bytes"; }

class MontagemDoBloco : public ::testing::TestWithParam<CasoBloco> {};

TEST_P(MontagemDoBloco, TamanhoPedacoEPreenchimento) {
  // A copy, because MontarBlocoTrace moves the counter on through its argument and the test
  // parameter is const.
  std::uint8_t iContador = GetParam().iContador;
  const pinvex::BlocoTrace bloco = pinvex::MontarBlocoTrace(GetParam().pedaco, iContador);
  EXPECT_EQ(Bloco(bloco), GetParam().esperado);
  EXPECT_EQ(iContador, GetParam().iContadorDepois);
  // The begin and the end come from two separate calls, so PedacoDoBloco has to give a view of
  // bloco's own bytes and not a new container.
  EXPECT_EQ(std::vector<std::uint8_t>(pinvex::PedacoDoBloco(bloco).begin(), pinvex::PedacoDoBloco(bloco).end()),
            GetParam().pedaco);
}

// In the second case two text bytes leave five for the fill: 253, 254, 255, 0, 1, so the counter
// ends at 2. In the third, six text bytes leave one, 255, and the counter ends at 0.
INSTANTIATE_TEST_SUITE_P(Casos, MontagemDoBloco,
                         ::testing::Values(CasoBloco{{'a'}, 0, {1, 'a', 0, 1, 2, 3, 4, 5}, 6},
                                           CasoBloco{{'a', 'b'}, 253, {2, 'a', 'b', 253, 254, 255, 0, 1}, 2},
                                           CasoBloco{{1, 2, 3, 4, 5, 6}, 255, {6, 1, 2, 3, 4, 5, 6, 255}, 0}));

// A length that no written block can have gives an empty piece, so a reader gets no text from it.
TEST(BlocoTrace, ComprimentoForaDeUmASeisNaoEPedaco) {
  for (std::uint8_t iComprimento : {0, 7, 8, 255})
    EXPECT_TRUE(pinvex::PedacoDoBloco({iComprimento, 1, 2, 3, 4, 5, 6, 7}).empty()) << int(iComprimento);
}

TEST(BlocoTrace, CifraDaUnidadeIgualADoLibgcrypt) {
  pinvex::CifraTrace cifra;
  ASSERT_TRUE(cifra.Pronta());
  pinvex::BlocoTrace bloco{3, 'x', 'y', 'z', 9, 10, 11, 12};
  // Cifrar and Decifrar change the block in place, so the plain form is kept for both comparisons.
  const pinvex::BlocoTrace original = bloco;
  ASSERT_TRUE(cifra.Cifrar(bloco));
  // Deciphering with this file's own helper shows that key and mode agree. The round trip below
  // would also pass with a cipher that was wrong in the same way both times.
  EXPECT_EQ(Decifrar(std::string(bloco.begin(), bloco.end())).at(0), Bloco(original));
  ASSERT_TRUE(cifra.Decifrar(bloco));
  EXPECT_EQ(bloco, original);
}

}  // namespace
