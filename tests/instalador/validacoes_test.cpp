// The deployment file's check on a document already read: the digest, the date text, the keys and the
// %(name)s references.
#include "instalador/validacoesIni.h"

#include <gtest/gtest.h>

#include <string>

namespace instalador {
namespace {

constexpr const char* DATA = "05032024";
// MD5 of "12345678000199" followed by 05032024.
constexpr const char* VALIDADOR = "98f541b066dc9b32107110d21a547ab4";

TEST(Validacao, DataEmOitoDigitos) {
  EXPECT_EQ(dataString(5, 3, 2024), "05032024");
  EXPECT_EQ(dataString(31, 12, 999), "31120999");
}

TEST(Validacao, DigestoMd5EmHexadecimalMinusculo) {
  EXPECT_EQ(digestoMd5("1234567800019905032024"), VALIDADOR);
  EXPECT_EQ(digestoMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

struct CasoValidacao {
  const char* pcNome;
  std::string_view sArquivo;
  const char* pcCnpjInformado;
  int iResultado;
};

class ValidaImplantacao : public ::testing::TestWithParam<CasoValidacao> {};

TEST_P(ValidaImplantacao, Resultado) {
  const auto& stCaso = GetParam();
  DocumentoIni documento;
  std::string sErro;
  ASSERT_TRUE(analisaIni(stCaso.sArquivo, documento, sErro)) << sErro;
  EXPECT_EQ(validaImplantacao(documento, stCaso.pcCnpjInformado, DATA), stCaso.iResultado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ValidaImplantacao,
    ::testing::Values(
        CasoValidacao{"Valido", "[IMPLANTACAO]\nvalidador=98f541b066dc9b32107110d21a547ab4\ncnpj=12345678000199\n",
                      "12345678000199", 0},
        CasoValidacao{"ChavesMaiusculasQuandoAsMinusculasVazias",
                      "[IMPLANTACAO]\nvalidador=\nVALIDADOR=98f541b066dc9b32107110d21a547ab4\nCNPJ=12345678000199\n",
                      "12345678000199", 0},
        CasoValidacao{"MinusculaTemPrecedencia",
                      "[IMPLANTACAO]\nvalidador=00\nVALIDADOR=98f541b066dc9b32107110d21a547ab4\ncnpj=12345678000199\n",
                      "12345678000199", 2},
        CasoValidacao{"OutraGrafiaNaoConta",
                      "[IMPLANTACAO]\nValidador=98f541b066dc9b32107110d21a547ab4\ncnpj=12345678000199\n",
                      "12345678000199", 2},
        CasoValidacao{"HexadecimalMaiusculo",
                      "[IMPLANTACAO]\nvalidador=98F541B066DC9B32107110D21A547AB4\ncnpj=12345678000199\n",
                      "12345678000199", 2},
        CasoValidacao{"OutroCnpjInformado",
                      "[IMPLANTACAO]\nvalidador=98f541b066dc9b32107110d21a547ab4\ncnpj=12345678000199\n",
                      "12.345.678/0001-99", 3},
        CasoValidacao{"SemSecao", "[OUTRA]\nvalidador=98f541b066dc9b32107110d21a547ab4\ncnpj=12345678000199\n",
                      "12345678000199", 2},
        CasoValidacao{"ReferenciaNaSecaoENaPadrao",
                      "raiz=12345678\n[IMPLANTACAO]\nfim=000199\ncnpj=%(raiz)s%(fim)s\n"
                      "validador=98f541b066dc9b32107110d21a547ab4\n",
                      "12345678000199", 0},
        CasoValidacao{"ReferenciaAusenteFicaComoEsta",
                      "[IMPLANTACAO]\ncnpj=%(nada)s\nvalidador=98f541b066dc9b32107110d21a547ab4\n", "%(nada)s", 2}),
    [](const auto& info) { return std::string(info.param.pcNome); });

TEST(Validacao, ReferenciaASiMesmaTemFim) {
  DocumentoIni documento;
  std::string sErro;
  ASSERT_TRUE(analisaIni("[IMPLANTACAO]\nvalidador=%(validador)s%(validador)s\n", documento, sErro));
  // Each replacement doubles the text: the replacing stops long before 99 doublings.
  EXPECT_LE(valorExpandido(documento, *documento.AchaSecao(SECAO_IMPLANTACAO), "validador").size(), 256u * 1024);
}

// Each replacement is made whole or not at all: one that would make the text pass 64 KiB (here 2000
// copies of a value of 1000 bytes) leaves it as it was, instead of taking the memory that the copies
// would need.
TEST(Validacao, ReferenciasAUmValorLongoNaoMultiplicamOTexto) {
  std::string sReferencias;
  for (int i = 0; i < 2000; ++i) sReferencias += "%(longo)s";
  DocumentoIni documento;
  std::string sErro;
  ASSERT_TRUE(analisaIni("[IMPLANTACAO]\nlongo=" + std::string(1000, 'x') + "\nvalidador=" + sReferencias + "\n",
                         documento, sErro));
  EXPECT_EQ(valorExpandido(documento, *documento.AchaSecao(SECAO_IMPLANTACAO), "validador"), sReferencias);
}

}  // namespace
}  // namespace instalador
