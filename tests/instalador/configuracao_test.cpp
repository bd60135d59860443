// The configuration record from the backend's reply: names matched exactly or without letter case, and
// types checked.
#include "instalador/configuracao.h"

#include <gtest/gtest.h>

namespace instalador {
namespace {

// The values are all different, so two members filled from each other's field would show.
// CodigoLoja is negative, CodigoVM holds 2147483647, the largest signed 32-bit integer, and the
// list under "Outro", a name the record has no member for, must not make the reply fail.
TEST(Configuracao, TodosOsCamposDoRegistro) {
  respostaAPIConfiguracao stRegistro;
  std::string sErro;
  ASSERT_TRUE(decodificaConfiguracao(
      R"({"CodigoEmpresa":12,"CodigoLoja":-345,"EnderecoKpag8Ssl":"kpag8.test","PortaKpag8Ssl":443,)"
      R"("EnderecoKpag8Ssl2":"kpag8s2.test","PortaKpag8Ssl2":8443,"NomeEmpresa":"Empresa","NomeLoja":"Loja S\u00e3o",)"
      R"("EnderecoWebservice":"https://ws.test/","EnderecoIPKpag":"10.0.0.8","EnderecoAtualizacaoAut":" a ",)"
      R"("PortaAtualizacaoAut":9000,"CodigoVM":2147483647,"SiteWeb":"https://www.test/#x","Outro":[1]})",
      stRegistro, sErro))
      << sErro;
  EXPECT_EQ(stRegistro.CodigoEmpresa, 12);
  EXPECT_EQ(stRegistro.CodigoLoja, -345);
  EXPECT_EQ(stRegistro.EnderecoKpag8Ssl, "kpag8.test");
  EXPECT_EQ(stRegistro.PortaKpag8Ssl, 443);
  EXPECT_EQ(stRegistro.EnderecoKpag8Ssl2, "kpag8s2.test");
  EXPECT_EQ(stRegistro.PortaKpag8Ssl2, 8443);
  EXPECT_EQ(stRegistro.NomeEmpresa, "Empresa");
  // The JSON escape for U+00E3 arrives as its two UTF-8 bytes, C3 A3.
  EXPECT_EQ(stRegistro.NomeLoja, "Loja S\xC3\xA3o");
  EXPECT_EQ(stRegistro.EnderecoWebservice, "https://ws.test/");
  EXPECT_EQ(stRegistro.EnderecoIPKpag, "10.0.0.8");
  // Blanks at the ends of a text are part of it and are not trimmed.
  EXPECT_EQ(stRegistro.EnderecoAtualizacaoAut, " a ");
  EXPECT_EQ(stRegistro.PortaAtualizacaoAut, 9000);
  EXPECT_EQ(stRegistro.CodigoVM, 2147483647);
  EXPECT_EQ(stRegistro.SiteWeb, "https://www.test/#x");
}

// "codigoloja" comes first with 1, yet the exact "CodigoLoja" wins with 2, so the order in the
// reply does not decide. "CODIGOEMPRESA" has no exact rival and is taken without regard to case.
TEST(Configuracao, NomeExatoAntesDoNomeSemCaixa) {
  respostaAPIConfiguracao stRegistro;
  std::string sErro;
  ASSERT_TRUE(decodificaConfiguracao(R"({"codigoloja":1,"CodigoLoja":2,"CODIGOEMPRESA":3,"nomeloja":null})",
                                     stRegistro, sErro))
      << sErro;
  EXPECT_EQ(stRegistro.CodigoLoja, 2);
  EXPECT_EQ(stRegistro.CodigoEmpresa, 3);
  // A null is accepted and leaves the text empty, whereas the number 5 in the same member is
  // refused by the table below. A member absent from the reply, as CodigoVM here, stays 0.
  EXPECT_EQ(stRegistro.NomeLoja, "");
  EXPECT_EQ(stRegistro.CodigoVM, 0);
}

struct CasoRecusado {
  const char* pcNome;
  const char* pcCorpo;
};

class CorpoRecusado : public ::testing::TestWithParam<CasoRecusado> {};

TEST_P(CorpoRecusado, NaoEUmRegistro) {
  respostaAPIConfiguracao stRegistro;
  std::string sErro;
  EXPECT_FALSE(decodificaConfiguracao(GetParam().pcCorpo, stRegistro, sErro));
  EXPECT_FALSE(sErro.empty());
}

// The two range cases sit one step outside a signed 32-bit integer: 2147483648 is one above its
// maximum and -2147483649 one below its minimum. "siteweb" shows that a member found without
// letter case has its type checked too.
INSTANTIATE_TEST_SUITE_P(Tabela, CorpoRecusado,
                         ::testing::Values(CasoRecusado{"NaoEJson", "<html>"}, CasoRecusado{"Lista", "[1]"},
                                           CasoRecusado{"InteiroComoTexto", R"({"CodigoLoja":"12"})"},
                                           CasoRecusado{"InteiroFracionario", R"({"CodigoLoja":1.5})"},
                                           CasoRecusado{"InteiroAlemDe32Bits", R"({"PortaKpag8Ssl":2147483648})"},
                                           CasoRecusado{"InteiroAbaixoDe32Bits", R"({"CodigoVM":-2147483649})"},
                                           CasoRecusado{"TextoComoNumero", R"({"NomeLoja":5})"},
                                           CasoRecusado{"TextoComoBooleano", R"({"siteweb":true})"}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// Depth counts the record's own object: 32 containers in all are read, 33 are not, however deep the text
// goes past that (the parse itself never recurses).
TEST(Configuracao, AninhamentoLimitado) {
  struct Caso {
    std::size_t iListas;  // arrays inside the record's object
    bool bAceito;
  };
  for (const Caso stCaso : {Caso{31, true}, Caso{32, false}, Caso{200000, false}}) {
    const std::string sCorpo = R"({"CodigoLoja":7,"Outro":)" + std::string(stCaso.iListas, '[') +
                               std::string(stCaso.iListas, ']') + "}";
    respostaAPIConfiguracao stRegistro;
    std::string sErro;
    EXPECT_EQ(decodificaConfiguracao(sCorpo, stRegistro, sErro), stCaso.bAceito) << stCaso.iListas << " " << sErro;
    if (stCaso.bAceito) {
      EXPECT_EQ(stRegistro.CodigoLoja, 7);
    }
  }
}

}  // namespace
}  // namespace instalador
