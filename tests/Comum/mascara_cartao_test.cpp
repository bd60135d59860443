#include <gtest/gtest.h>

#include <string>

#include "Comum/Cseguranca.h"

namespace {

using Cseguranca::JaMascarado;
using Cseguranca::MascaraCartao;
using Cseguranca::MascaraTotal;

struct CasoMascara {
  const char* pcNome;
  std::string sEntrada;
  std::string sEsperado;
};

void PrintTo(const CasoMascara& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcNome; }

class MascaraCartaoTabela : public testing::TestWithParam<CasoMascara> {};

TEST_P(MascaraCartaoTabela, Mascara) { EXPECT_EQ(MascaraCartao(GetParam().sEntrada), GetParam().sEsperado); }

INSTANTIATE_TEST_SUITE_P(
    Casos, MascaraCartaoTabela,
    testing::Values(
        CasoMascara{"numero_16", "4111111111111111", "411111******1111"},
        CasoMascara{"numero_12", "123456789012", "123456**9012"},
        CasoMascara{"numero_19", "6011000990139424123", "601100*********4123"},
        CasoMascara{"trilha2", ";4111111111111111=25121010000012300000?",
                    ";411111******1111=********************?"},
        CasoMascara{"trilha1_nome", "B4111111111111111^SILVA/JOAO^2512101000000000000000",
                    "B411111******1111^ZZZZZ/ZZZZ^**********************"},
        CasoMascara{"trilha1_minusculas_e_acentos", "B4111111111111111^Jos\xE9 da Silva^2512",
                    "B411111******1111^Zzz\xE9 zz Zzzzz^****"},
        CasoMascara{"trilha2_sem_sentinela", "4111111111111111=2512101", "411111******1111=*******"},
        // A separator before the fifth position: only the middle of the whole text is hidden.
        CasoMascara{"separador_no_inicio", "12=4567890123", "12=456***0123"},
        CasoMascara{"sentinela_e_separador", "B^SILVA/JOAO^25", "B^SILVA/ZZZO^25"},
        CasoMascara{"curto_10", "4111111111", "4111111111"},
        CasoMascara{"curto_trilha", ";411111=12", ";411111=12"},
        CasoMascara{"vazio", "", ""},
        CasoMascara{"ja_mascarado", "411111******1111", "411111******1111"},
        CasoMascara{"ja_mascarado_letras", "ABCDEF******WXYZ", "ABCDEF******WXYZ"}),
    [](const testing::TestParamInfo<CasoMascara>& info) { return std::string(info.param.pcNome); });

// A bare card number, once masked, is recognised and left alone. (Tracks are not: the test looks at
// positions 7 on whatever the sentinel, so a second pass also hides the last four digits of a track.)
TEST(MascaraCartao, NumeroMascaradoDuasVezesNaoMuda) {
  for (const char* pcNumero : {"4111111111111111", "123456789012", "6011000990139424123"}) {
    const std::string sUmaVez = MascaraCartao(pcNumero);
    EXPECT_EQ(MascaraCartao(sUmaVez), sUmaVez) << pcNumero;
  }
}

TEST(JaMascarado, SoAsteriscosDaSetimaAQuartaAntesDoFim) {
  EXPECT_TRUE(JaMascarado(""));
  EXPECT_TRUE(JaMascarado("1234567890"));   // 10 characters: never masked
  EXPECT_FALSE(JaMascarado("12345678901"));  // 11: position 7 alone must be "*"
  EXPECT_TRUE(JaMascarado("123456*8901"));
  EXPECT_TRUE(JaMascarado("ABCDEF******WXYZ"));  // what lies outside the middle does not count
  EXPECT_FALSE(JaMascarado("411111*****11111"));
  EXPECT_FALSE(JaMascarado("411111Z*****1111"));
}

TEST(MascaraTotal, UmAsteriscoPorCaractere) {
  EXPECT_EQ(MascaraTotal("1234"), "****");
  EXPECT_EQ(MascaraTotal(";4111=12?"), "*********");
  EXPECT_EQ(MascaraTotal(""), "");
}

TEST(MascaraCartao, NaoMudaOTextoDoChamador) {
  const std::string sOriginal = "4111111111111111";
  const std::string sCopia = sOriginal;
  (void)MascaraCartao(sOriginal);
  EXPECT_EQ(sOriginal, sCopia);
}

// Card data inside EMV data (field 55, a card's records): the number and the tracks keep what a masked
// card number keeps, the name and the expiry go whole, everything else (tags, lengths, cryptograms) stays.
class MascaraEmvTabela : public testing::TestWithParam<CasoMascara> {};

TEST_P(MascaraEmvTabela, Mascara) { EXPECT_EQ(Cseguranca::MascaraEmv(GetParam().sEntrada), GetParam().sEsperado); }

INSTANTIATE_TEST_SUITE_P(
    Casos, MascaraEmvTabela,
    testing::Values(
        CasoMascara{"sem_dados_do_cartao", "9F2608A1B2C3D4E5F607189F2701809F1007060A0A03A00000",
                    "9F2608A1B2C3D4E5F607189F2701809F1007060A0A03A00000"},
        CasoMascara{"numero", "9F2701805A085499990000000025", "9F2701805A08549999******0025"},
        CasoMascara{"trilha2_equivalente", "57105499990000000025D26122011234567F",
                    "5710549999******0025Z**************Z"},
        CasoMascara{"trilha2_sem_contato", "9F6B105499990000000025D26122011234567F",
                    "9F6B10549999******0025Z**************Z"},
        CasoMascara{"modelo_com_nome_e_validade",
                    "70225A0854999900000000255F24032612315F200A4A4F414F2053494C56419F0702FF00",
                    "70225A08549999******00255F2403******5F200A********************9F0702FF00"},
        CasoMascara{"enchimento_e_tamanho_longo", "00005A8108549999000000002500", "00005A8108549999******002500"},
        CasoMascara{"numero_curto_oculto", "5A0412345678", "5A04********"},
        // A value that runs past the data, or a character that is not hexadecimal: from there on nothing
        // can be told apart, so everything is hidden.
        CasoMascara{"valor_cortado", "9F2701805A08549999000000", "9F270180****************"},
        CasoMascara{"caractere_estranho", "9F2701805Z08", "9F270180****"},
        CasoMascara{"modelo_cortado", "70105A085499990000000025", std::string(24, '*')},
        CasoMascara{"vazio", "", ""}),
    [](const testing::TestParamInfo<CasoMascara>& info) { return std::string(info.param.pcNome); });

}  // namespace
