#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "seletor/gravacao_perfil.h"
#include "seletor/selecao_pacotes.h"
#include "tests/seletor/auxiliar_seletor.h"

namespace {

using seletor::Caixa;
using namespace seletor_teste;

// The five boxes in the window's order (R-VEN 5, R-VEN 8, R-VEN 8 GP, TEF ZIM, SSL/TLS), one character
// each: "x" ticked, "." unticked, in capitals ("X", "_") when the box is disabled.
std::string Estados(const seletor::CSelecaoPacotes& fluxo) {
  std::string sEstados;
  for (Caixa caixa : {Caixa::RVEN5, Caixa::RVEN8, Caixa::RVEN8GP, Caixa::TEFZIM, Caixa::SSL}) {
    const seletor::EstadoCaixa& estado = fluxo.Estado(caixa);
    if (estado.bHabilitada) sEstados += estado.bMarcada ? 'x' : '.';
    else sEstados += estado.bMarcada ? 'X' : '_';
  }
  return sEstados;
}

class Selecao : public ::testing::Test {
 protected:
  PastaPrograma m_pasta;
  seletor::CGravacaoPerfilSistema m_gravacao;
  MensagensGuardadas m_mensagens;
  seletor::CSelecaoPacotes m_fluxo{m_pasta.Caminho(), m_gravacao, m_mensagens};
};

TEST_F(Selecao, OpensWithEveryBoxUntickedAndEnabled) {
  EXPECT_EQ(Estados(m_fluxo), ".....");
  EXPECT_FALSE(m_fluxo.PadraoMarcado());
  EXPECT_EQ(m_fluxo.LegendaBotaoPadrao(), "Marcar PADRAO");
}

struct CasoCliques {
  const char* pcNome;
  std::string_view sCliques;
  std::string_view sEstados;
  std::string_view sLegenda;
  bool bPadrao;
};

// Test names in ctest show the case, not its bytes.
void PrintTo(const CasoCliques& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// The three specific packages exclude one another by disabling, never by unticking; the standard-set
// button ticks and unticks its three boxes through the same handlers a click runs.
constexpr std::array kCasosCliques = {
    CasoCliques{"RVEN8_disables_GP_and_TEFZIM", "8", ".x__.", "Marcar PADRAO", false},
    CasoCliques{"RVEN8_unticked_enables_them_again", "88", ".....", "Marcar PADRAO", false},
    CasoCliques{"RVEN8GP_disables_RVEN8_and_TEFZIM", "G", "._x_.", "Marcar PADRAO", false},
    CasoCliques{"RVEN8GP_unticked_enables_them_again", "GG", ".....", "Marcar PADRAO", false},
    CasoCliques{"TEFZIM_disables_RVEN8_and_RVEN8GP", "Z", ".__x.", "Marcar PADRAO", false},
    CasoCliques{"TEFZIM_unticked_enables_them_again", "ZZ", ".....", "Marcar PADRAO", false},
    CasoCliques{"a_disabled_box_takes_no_click", "ZG8", ".__x.", "Marcar PADRAO", false},
    CasoCliques{"the_exclusion_keeps_the_other_ticks", "5S8", "xx__x", "Marcar PADRAO", false},
    CasoCliques{"RVEN5_and_SSL_touch_no_other_box", "5S", "x...x", "Marcar PADRAO", false},
    CasoCliques{"standard_set_ticked", "P", "xx__x", "DESMARCAR PADRAO", true},
    CasoCliques{"standard_set_unticked", "PP", ".....", "MARCAR PADRAO", false},
    CasoCliques{"standard_set_ticked_again", "PPP", "xx__x", "DESMARCAR PADRAO", true},
    CasoCliques{"standard_set_over_RVEN8GP_keeps_it_ticked", "GP", "xXX_x", "DESMARCAR PADRAO", true},
    // TEF ZIM stays ticked beside the standard set, and R-VEN 8, ticked by the button while TEF ZIM
    // held it disabled, stays disabled until the set is unticked.
    CasoCliques{"standard_set_over_TEFZIM_keeps_it_ticked", "ZP", "xX_Xx", "DESMARCAR PADRAO", true},
    CasoCliques{"standard_set_over_TEFZIM_unticked", "ZPP", "._.x.", "MARCAR PADRAO", false},
    CasoCliques{"RVEN8_unticked_by_hand_inside_the_standard_set", "P8", "x...x", "DESMARCAR PADRAO", true},
    CasoCliques{"standard_set_unticked_after_RVEN8_by_hand", "P8P", ".....", "MARCAR PADRAO", false},
    // Unticking the set gives TEF ZIM back even while R-VEN 8 GP, ticked by hand, holds it disabled.
    CasoCliques{"standard_set_unticked_over_RVEN8GP_by_hand", "P8GP", "._x..", "MARCAR PADRAO", false},
    CasoCliques{"standard_set_after_ticking_its_boxes_by_hand", "58SP", "xx__x", "DESMARCAR PADRAO", true},
};

class Cliques : public Selecao, public ::testing::WithParamInterface<CasoCliques> {};

TEST_P(Cliques, LeaveTheBoxesAndTheButtonAsExpected) {
  Clicar(m_fluxo, GetParam().sCliques);
  EXPECT_EQ(Estados(m_fluxo), GetParam().sEstados);
  EXPECT_EQ(m_fluxo.LegendaBotaoPadrao(), GetParam().sLegenda);
  EXPECT_EQ(m_fluxo.PadraoMarcado(), GetParam().bPadrao);
  // Ticking and unticking write nothing and show nothing.
  EXPECT_FALSE(m_pasta.Conteudo());
  EXPECT_TRUE(m_mensagens.m_informados.empty());
  EXPECT_TRUE(m_mensagens.m_erros.empty());
}

INSTANTIATE_TEST_SUITE_P(Selecao, Cliques, ::testing::ValuesIn(kCasosCliques),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Selecao, WritingTheFileChangesNoState) {
  Clicar(m_fluxo, "ZP");
  m_fluxo.btnGerarArquivoClick();
  EXPECT_EQ(Estados(m_fluxo), "xX_Xx");
  EXPECT_EQ(m_fluxo.LegendaBotaoPadrao(), "DESMARCAR PADRAO");
}

TEST_F(Selecao, TheFileIsBesideTheProgram) {
  EXPECT_EQ(m_fluxo.CaminhoArquivo(), m_pasta.Arquivo());
}

}  // namespace
