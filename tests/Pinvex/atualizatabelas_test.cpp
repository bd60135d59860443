// The parts of the table update that need no PIN pad: the maker told from the PIN pad information, and
// the fetching of the records from a table source.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DLL/Pinvex/Atualizatabelas.h"

namespace {

using pinvex::CodigoFabricante;

struct CasoFabricante {
  const char* pcInformacao;
  CodigoFabricante eCodigo;
};

class Fabricante : public ::testing::TestWithParam<CasoFabricante> {};

TEST_P(Fabricante, SaiDoTextoContidoNaInformacao) {
  const std::string sInformacao(GetParam().pcInformacao);
  EXPECT_EQ(pinvex::FabricanteDaInformacao(sInformacao), GetParam().eCodigo) << sInformacao;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Fabricante,
    ::testing::Values(CasoFabricante{"VERIFONE            ", CodigoFabricante::Verifone},
                      CasoFabricante{"  verifone inc", CodigoFabricante::Verifone},
                      CasoFabricante{"Ingenico do Brasil  ", CodigoFabricante::Ingenico},
                      CasoFabricante{"GERTEC              ", CodigoFabricante::Gertec},
                      // The first of the list that the text contains decides.
                      CasoFabricante{"GERTEC/VERIFONE", CodigoFabricante::Verifone},
                      CasoFabricante{"VIRTUAL PINPAD      ", CodigoFabricante::Outro},
                      CasoFabricante{"", CodigoFabricante::Outro}));

// A table source whose tables are lists of records, recording each request it gets.
struct FonteFalsa {
  std::array<std::vector<std::string>, 3> avsTabelas;
  int iFalharNaChamada = -1;  // this call (from 0) answers -1
  std::vector<std::string> vsPedidos;
  std::vector<std::uintptr_t> vuiContextos;
  std::vector<std::int32_t> viValores;
  bool bAreaLimpa = true;  // every call found its answer area cleared
};
FonteFalsa* g_pFonte = nullptr;

std::int32_t TEF_CHAMADA GetTableFalsa(std::uintptr_t uiContexto, const char* pcPedido, char* pcResposta,
                                       std::int32_t iValor) {
  auto& fonte = *g_pFonte;
  const int iChamada = static_cast<int>(fonte.vsPedidos.size());
  fonte.vsPedidos.emplace_back(pcPedido, 17);
  fonte.vuiContextos.push_back(uiContexto);
  fonte.viValores.push_back(iValor);
  for (int i = 0; i < 10240; ++i) fonte.bAreaLimpa = fonte.bAreaLimpa && pcResposta[i] == '\0';
  if (iChamada == fonte.iFalharNaChamada) return -1;
  const auto& vsTabela = fonte.avsTabelas.at(static_cast<std::size_t>(pcPedido[12] - '1'));
  const auto iRegistro = static_cast<std::size_t>(std::stoi(std::string(pcPedido + 13, 2)));
  if (iRegistro > vsTabela.size()) return 0;
  // A source may leave more than the record in the area; only the record's length is taken.
  const std::string sRegistro = vsTabela[iRegistro - 1] + "LIXO";
  std::memcpy(pcResposta, sRegistro.data(), sRegistro.size());
  return static_cast<std::int32_t>(sRegistro.size());
}

class BuscaDeRegistros : public ::testing::Test {
 protected:
  void SetUp() override { g_pFonte = &m_fonte; }
  void TearDown() override { g_pFonte = nullptr; }
  FonteFalsa m_fonte;
};

TEST_F(BuscaDeRegistros, PedeCadaTabelaAteOFimENaOrdem) {
  m_fonte.avsTabelas = {{{"009101AAA", "010101BBBB", "006102"}, {}, {"008301ZZ"}}};
  std::vector<std::string> vsRegistros{"velho"};
  // The host's context is a pointer: it reaches the source whole, all 64 bits of it on a 64-bit build.
  const auto uiContexto = reinterpret_cast<std::uintptr_t>(&m_fonte);
  ASSERT_TRUE(pinvex::BuscarRegistros(GetTableFalsa, "2612141530", uiContexto, -7, vsRegistros));
  EXPECT_EQ(vsRegistros, (std::vector<std::string>{"009101AAA", "010101BBBB", "006102", "008301ZZ"}));
  EXPECT_EQ(m_fonte.vsPedidos,
            (std::vector<std::string>{"00261214153010101", "00261214153010201", "00261214153010301",
                                      "00261214153010401", "00261214153020101", "00261214153030101",
                                      "00261214153030201"}));
  EXPECT_TRUE(m_fonte.bAreaLimpa);
  for (auto uiRecebido : m_fonte.vuiContextos) EXPECT_EQ(uiRecebido, uiContexto);
  for (auto iValor : m_fonte.viValores) EXPECT_EQ(iValor, -7);
}

TEST_F(BuscaDeRegistros, FalhaDaFonteParaTudo) {
  m_fonte.avsTabelas = {{{"009101AAA"}, {"009201BBB"}, {"009301CCC"}}};
  m_fonte.iFalharNaChamada = 2;  // the first request of table 2
  std::vector<std::string> vsRegistros;
  EXPECT_FALSE(pinvex::BuscarRegistros(GetTableFalsa, "2612141530", 0, 0, vsRegistros));
  EXPECT_EQ(m_fonte.vsPedidos.size(), 3u) << "nothing asked after the failure";
}

struct CasoRegistroRuim {
  const char* pcNome;
  std::string sRegistro;
};

void PrintTo(const CasoRegistroRuim& c, std::ostream* os) { *os << c.pcNome; }

class RegistroRuim : public BuscaDeRegistros, public ::testing::WithParamInterface<CasoRegistroRuim> {};

// A record that is not as long as its own length field is a broken source: the update fails rather than
// load what the area holds past the record (its zeros) as table data, and nothing is asked after it.
TEST_P(RegistroRuim, FalhaABusca) {
  m_fonte.avsTabelas = {{{"009101AAA", GetParam().sRegistro, "009101CCC"}, {}, {}}};
  std::vector<std::string> vsRegistros;
  EXPECT_FALSE(pinvex::BuscarRegistros(GetTableFalsa, "2612141530", 0, 0, vsRegistros));
  EXPECT_EQ(m_fonte.vsPedidos.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroRuim,
    ::testing::Values(CasoRegistroRuim{"SemTamanho", "xx"}, CasoRegistroRuim{"TamanhoMenorQueOCampo", "002"},
                      // The source writes 10 characters and "LIXO", and declares 120.
                      CasoRegistroRuim{"MaisCurtoQueOTamanho", "1201010123"},
                      CasoRegistroRuim{"ZeroDentroDoTamanho", std::string("009101A\0B", 9)}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// The request has two digits for the record number: a table stops at its 99th record.
TEST_F(BuscaDeRegistros, TabelaParaNoRegistro99) {
  m_fonte.avsTabelas[0].assign(120, "006101");
  std::vector<std::string> vsRegistros;
  ASSERT_TRUE(pinvex::BuscarRegistros(GetTableFalsa, "2612141530", 0, 0, vsRegistros));
  EXPECT_EQ(vsRegistros.size(), 99u);
  EXPECT_EQ(m_fonte.vsPedidos[98], "00261214153019901");
  EXPECT_EQ(m_fonte.vsPedidos[99], "00261214153020101");
}

}  // namespace
