#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Comum/Aes128.h"
#include "Comum/Cseguranca.h"
#include "Comum/CsegurancaVetor.h"

namespace {

using Cseguranca::DecriptaAes;
using Cseguranca::EncriptaAes;

std::string Hexa(const unsigned char* puc, std::size_t n) {
  return Cseguranca::BinParaHexa(std::string(reinterpret_cast<const char*>(puc), n));
}
std::string Hexa(const std::string& s) { return Cseguranca::BinParaHexa(s); }
std::string Bin(const std::string& sHexa) { return Cseguranca::HexaParaBin(sHexa); }
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

const std::string kChave = "chave-de-teste16";

// FIPS-197 appendix C.1.
TEST(Aes128, BlocoDaNormaFips197) {
  const std::string sChave = Bin("000102030405060708090a0b0c0d0e0f");
  const std::string sPlano = Bin("00112233445566778899aabbccddeeff");
  unsigned char aucCifrado[16];
  ASSERT_TRUE(Aes128::CifraBloco(U(sChave), U(sPlano), aucCifrado));
  EXPECT_EQ(Hexa(aucCifrado, 16), "69C4E0D86A7B0430D8CDB78070B4C55A");
  unsigned char aucDecifrado[16];
  ASSERT_TRUE(Aes128::DecifraBloco(U(sChave), aucCifrado, aucDecifrado));
  EXPECT_EQ(Hexa(aucDecifrado, 16), "00112233445566778899AABBCCDDEEFF");
}

// Ciphertext stealing, checked against the published AES-CTS vectors (key "chicken teriyaki", zero
// vector). Those vectors swap the last two blocks even on a block boundary; CS2 does not, so the
// 32-byte case expects plain CBC order.
struct CasoCs2 {
  std::size_t iTam;
  const char* pcCifrado;
};
constexpr std::array<CasoCs2, 5> kCasosCs2 = {{
    {17, "C6353568F2BF8CB4D8A580362DA7FF7F97"},
    {31, "FC00783E0EFDB2C1D445D4C8EFF7ED2297687268D6ECCCC0C07B25E25ECFE5"},
    {32, "97687268D6ECCCC0C07B25E25ECFE58439312523A78662D5BE7FCBCC98EBF5A8"},
    {47,
     "97687268D6ECCCC0C07B25E25ECFE584B3FFFD940C16A18C1B5549D2F838029E39312523A78662D5BE7FCBCC98EBF5"},
    {48,
     "97687268D6ECCCC0C07B25E25ECFE58439312523A78662D5BE7FCBCC98EBF5A89DAD8BBB96C4CDC03BC103E1A194BBD8"},
}};

TEST(Aes128, CbcComRouboDeTextoNaOrdemCs2) {
  const std::string sChave = "chicken teriyaki";
  const std::string sTexto = "I would like the General Gau's Chicken, please, and wonton soup.";
  const unsigned char aucVetor[16] = {};
  for (const CasoCs2& stCaso : kCasosCs2) {
    SCOPED_TRACE(stCaso.iTam);
    std::vector<unsigned char> vCifrado(stCaso.iTam);
    ASSERT_TRUE(Aes128::CifraCbcCs2(U(sChave), aucVetor, U(sTexto), stCaso.iTam, vCifrado.data()));
    EXPECT_EQ(Hexa(vCifrado.data(), stCaso.iTam), stCaso.pcCifrado);
    std::vector<unsigned char> vPlano(stCaso.iTam);
    ASSERT_TRUE(Aes128::DecifraCbcCs2(U(sChave), aucVetor, vCifrado.data(), stCaso.iTam, vPlano.data()));
    EXPECT_EQ(std::string(vPlano.begin(), vPlano.end()), sTexto.substr(0, stCaso.iTam));
  }
}

// Two values enciphered at once (as the configurator's three numbers are) share no vector, and so no
// cipher text, even when the values are the same; each still deciphers.
TEST(EncriptaAes, VetorNovoACadaBloco) {
  const std::string sChave = Bin("000102030405060708090a0b0c0d0e0f");
  std::vector<std::string> vBlocos;
  for (int i = 0; i < 3; ++i) {
    char acBloco[64];
    int iTamBloco = 0;
    ASSERT_EQ(Cseguranca::EncriptaAes(4, "1234", sChave.data(), iTamBloco, acBloco), 1);
    vBlocos.emplace_back(acBloco, static_cast<std::size_t>(iTamBloco));
    char acPlano[64];
    int iTamPlano = 0;
    ASSERT_EQ(DecriptaAes(iTamBloco, acBloco, sChave.data(), iTamPlano, acPlano), 1);
    EXPECT_EQ(std::string(acPlano, static_cast<std::size_t>(iTamPlano)), "1234");
  }
  EXPECT_NE(vBlocos[0], vBlocos[1]);
  EXPECT_NE(vBlocos[1], vBlocos[2]);
  EXPECT_NE(vBlocos[0], vBlocos[2]);
}

// With no plain text the block is the header and the vector enciphered alone, so the FIPS-197 vector
// shows through the whole EncriptaAes path.
TEST(EncriptaAes, TextoVazioCifraOVetor) {
  const std::string sChave = Bin("000102030405060708090a0b0c0d0e0f");
  const std::string sVetor = Bin("00112233445566778899aabbccddeeff");
  char acBloco[20];
  int iTamBloco = -1;
  ASSERT_EQ(Cseguranca::EncriptaAesComVetor(U(sVetor), 0, "", sChave.data(), iTamBloco, acBloco), 1);
  ASSERT_EQ(iTamBloco, 20);
  EXPECT_EQ(Hexa(std::string(acBloco, 20)), "0000001669C4E0D86A7B0430D8CDB78070B4C55A");
  char acPlano[20];
  int iTamPlano = -1;
  EXPECT_EQ(DecriptaAes(20, acBloco, sChave.data(), iTamPlano, acPlano), -1);
  EXPECT_EQ(iTamPlano, 0);
}

// A short text keeps the vector's first n bytes in the clear and enciphers the rest of the vector with
// the text combined with those bytes.
TEST(EncriptaAes, TextoCurtoComVetorConhecido) {
  const std::string sChave = Bin("000102030405060708090a0b0c0d0e0f");
  const std::string sVetor = Bin("00112233445566778899aabbccddeeff");
  const std::string sPlano = "\x01\x02\x03";
  char acBloco[23];
  int iTamBloco = 0;
  ASSERT_EQ(Cseguranca::EncriptaAesComVetor(U(sVetor), 3, sPlano.data(), sChave.data(), iTamBloco, acBloco), 1);
  ASSERT_EQ(iTamBloco, 23);
  // The enciphered block is the vector's bytes 3..15 and then 01^00, 02^11, 03^22.
  const std::string sBlocoClaro = Bin("33445566778899aabbccddeeff") + Bin("011321");
  unsigned char aucEsperado[16];
  ASSERT_TRUE(Aes128::CifraBloco(U(sChave), U(sBlocoClaro), aucEsperado));
  EXPECT_EQ(Hexa(std::string(acBloco, 23)), "00000019" "001122" + Hexa(aucEsperado, 16));
}

std::string TextoDeTeste(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return s;
}

// Every length up to 100, and both sides of every block boundary up to 1 KiB.
std::vector<int> TamanhosDeIda() {
  std::vector<int> v;
  for (int i = 0; i <= 100; ++i) v.push_back(i);
  for (int k = 7; k <= 64; ++k) {
    v.push_back(16 * k - 1);
    v.push_back(16 * k);
    v.push_back(16 * k + 1);
  }
  return v;
}

TEST(EncriptaAes, IdaEVoltaEmTodosOsTamanhos) {
  for (int n : TamanhosDeIda()) {
    SCOPED_TRACE(n);
    const std::string sPlano = TextoDeTeste(static_cast<std::size_t>(n));
    // Exact sizes, so that the sanitizer build catches any byte read or written past either buffer.
    auto pBloco = std::make_unique<char[]>(static_cast<std::size_t>(n) + 20);
    int iTamBloco = 0;
    ASSERT_EQ(EncriptaAes(n, sPlano.data(), kChave.data(), iTamBloco, pBloco.get()), 1);
    ASSERT_EQ(iTamBloco, n + 20);
    char acCabecalho[16];
    std::snprintf(acCabecalho, sizeof acCabecalho, "%08d", n + 16);
    EXPECT_EQ(Hexa(std::string(pBloco.get(), 4)), acCabecalho);
    if (n == 0) continue;  // nothing to get back: covered by TextoVazioCifraOVetor
    auto pPlano = std::make_unique<char[]>(static_cast<std::size_t>(n));
    int iTamPlano = 0;
    ASSERT_EQ(DecriptaAes(iTamBloco, pBloco.get(), kChave.data(), iTamPlano, pPlano.get()), 1);
    ASSERT_EQ(iTamPlano, n);
    EXPECT_EQ(std::string(pPlano.get(), static_cast<std::size_t>(n)), sPlano);
  }
}

TEST(EncriptaAes, TamanhosDoBlocoEHexa) {
  struct Caso {
    std::string sPlano;
    int iTamBloco;
    const char* pcCabecalho;
  };
  const std::array<Caso, 3> aCasos = {{
      {"12345678000195", 34, "00000030"},  // a CNPJ: 14 vector bytes and one AES block
      {std::string(16, 'a'), 36, "00000032"},
      {std::string(17, 'a'), 37, "00000033"},
  }};
  for (const Caso& stCaso : aCasos) {
    SCOPED_TRACE(stCaso.sPlano);
    char acBloco[64];
    int iTamBloco = 0;
    ASSERT_EQ(EncriptaAes(static_cast<int>(stCaso.sPlano.size()), stCaso.sPlano.data(), kChave.data(), iTamBloco,
                          acBloco),
              1);
    EXPECT_EQ(iTamBloco, stCaso.iTamBloco);
    const std::string sTexto = Hexa(std::string(acBloco, static_cast<std::size_t>(iTamBloco)));
    EXPECT_EQ(sTexto.size(), 2u * static_cast<std::size_t>(stCaso.iTamBloco));
    EXPECT_EQ(sTexto.substr(0, 8), stCaso.pcCabecalho);
    // The way the configurator reads it back.
    const std::string sBloco = Cseguranca::HexaParaBin(sTexto);
    char acPlano[64];
    int iTamPlano = 0;
    ASSERT_EQ(DecriptaAes(static_cast<int>(sBloco.size()), sBloco.data(), kChave.data(), iTamPlano, acPlano), 1);
    EXPECT_EQ(std::string(acPlano, static_cast<std::size_t>(iTamPlano)), stCaso.sPlano);
  }
}

TEST(EncriptaAes, TamanhoForaDoLimiteFalha) {
  char acBloco[32];
  int iTamBloco = 99;
  EXPECT_EQ(EncriptaAes(-1, "", kChave.data(), iTamBloco, acBloco), -1);
  EXPECT_EQ(iTamBloco, 0);
  iTamBloco = 99;
  EXPECT_EQ(EncriptaAes(Cseguranca::kMaximoTextoPlano + 1, "", kChave.data(), iTamBloco, acBloco), -1);
  EXPECT_EQ(iTamBloco, 0);
}

TEST(DecriptaAes, ChaveErradaNaoEDetectada) {
  const std::string sPlano = "senha-da-loja-123";
  char acBloco[64];
  int iTamBloco = 0;
  ASSERT_EQ(EncriptaAes(static_cast<int>(sPlano.size()), sPlano.data(), kChave.data(), iTamBloco, acBloco), 1);
  char acPlano[64];
  int iTamPlano = 0;
  ASSERT_EQ(DecriptaAes(iTamBloco, acBloco, "0000000000000000", iTamPlano, acPlano), 1);
  ASSERT_EQ(iTamPlano, static_cast<int>(sPlano.size()));
  EXPECT_NE(std::string(acPlano, static_cast<std::size_t>(iTamPlano)), sPlano);
}

// The header comes from a file that anyone may edit: whatever it says, nothing past the block is read.
// Blocks are allocated at their exact size so that the sanitizer build sees any read beyond them.
struct CasoCabecalho {
  const char* pcNome;
  std::string sBloco;
};

void PrintTo(const CasoCabecalho& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcNome; }

class CabecalhoInvalido : public testing::TestWithParam<CasoCabecalho> {};

TEST_P(CabecalhoInvalido, FalhaSemLerAlemDoBloco) {
  const std::string& sBloco = GetParam().sBloco;
  auto pBloco = std::make_unique<char[]>(sBloco.size() + 1);
  std::memcpy(pBloco.get(), sBloco.data(), sBloco.size());
  char acPlano[256];
  int iTamPlano = 99;
  EXPECT_EQ(DecriptaAes(static_cast<int>(sBloco.size()), pBloco.get(), kChave.data(), iTamPlano, acPlano), -1);
  EXPECT_EQ(iTamPlano, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CabecalhoInvalido,
    testing::Values(CasoCabecalho{"zero", Bin("00000000") + std::string(16, 'x')},
                    CasoCabecalho{"menor_que_16", Bin("00000010") + std::string(32, 'x')},
                    CasoCabecalho{"sem_texto", Bin("00000016") + std::string(16, 'x')},
                    CasoCabecalho{"passa_do_bloco_curto", Bin("00000030") + std::string(29, 'x')},
                    CasoCabecalho{"passa_do_bloco_longo", Bin("00000200") + std::string(100, 'x')},
                    CasoCabecalho{"enorme", Bin("99999999") + std::string(40, 'x')},
                    CasoCabecalho{"meias_acima_de_9", Bin("FFFFFFFF") + std::string(40, 'x')},
                    CasoCabecalho{"sem_cabecalho_inteiro", Bin("000000")},
                    CasoCabecalho{"vazio", std::string()}),
    [](const testing::TestParamInfo<CasoCabecalho>& info) { return std::string(info.param.pcNome); });

TEST(DecriptaAes, CabecalhoNoLimiteDoBloco) {
  // L exactly n - 4 is accepted: the 14 bytes of a CNPJ-sized block.
  const std::string sPlano = "12345678000195";
  char acBloco[34];
  int iTamBloco = 0;
  ASSERT_EQ(EncriptaAes(14, sPlano.data(), kChave.data(), iTamBloco, acBloco), 1);
  char acPlano[34];
  int iTamPlano = 0;
  ASSERT_EQ(DecriptaAes(34, acBloco, kChave.data(), iTamPlano, acPlano), 1);
  EXPECT_EQ(std::string(acPlano, 14), sPlano);
  // One byte short of what the header claims.
  EXPECT_EQ(DecriptaAes(33, acBloco, kChave.data(), iTamPlano, acPlano), -1);
}

}  // namespace
