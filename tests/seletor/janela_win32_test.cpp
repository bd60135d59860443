// The selector's window on Windows' own controls, under Wine: the form as it was drawn, each click handed
// to the flow and its state shown again, and hspkg.ini written by the buttons a technician presses.
#include <array>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "seletor/caixas_mensagem.h"
#include "seletor/gravacao_perfil.h"
#include "seletor/selecao_pacotes.h"
#include "seletor/uConfiguraHSPKG_win32.h"
#include "tests/janelas/auxiliar_win32.h"
#include "tests/seletor/auxiliar_seletor.h"

namespace {

using namespace seletor_teste;
using namespace teste_janelas;
namespace js = janela_seletor;

// Puts the real window over a flow whose messages are kept in lists, so no box opens and waits for
// an answer. The order of the members matters: the flow is built from the first three, the window
// from the flow and the handle from the window. Destruction runs the other way, so the window goes
// before the flow it was given.
class Janela : public ::testing::Test {
 protected:
  // GetDlgItem looks among the form's direct children and gives null for an unknown id. Controls
  // drawn inside a group box are found this way because they belong to the form, not to the group.
  HWND C(int iId) const { return GetDlgItem(m_hForm, iId); }

  PastaPrograma m_pasta;
  seletor::CGravacaoPerfilSistema m_gravacao;
  MensagensGuardadas m_mensagens;
  seletor::CSelecaoPacotes m_fluxo{m_pasta.Caminho(), m_gravacao, m_mensagens};
  TfmrConfiguraHSPKG m_janela{m_fluxo};
  HWND m_hForm = m_janela.Formulario().Janela();
};

TEST_F(Janela, FormularioComTituloLugarETamanho) {
  EXPECT_EQ(Texto(m_hForm), "INSTALADOR TEF HOSPEDADO");
  RECT stFora{};
  GetWindowRect(m_hForm, &stFora);
  // Position is taken from the outer frame in screen coordinates, but size from the client area,
  // since the frame's thickness depends on the system's theme.
  EXPECT_EQ(stFora.left, 477);
  EXPECT_EQ(stFora.top, 220);
  EXPECT_EQ(AreaCliente(m_hForm), (janelas::Area{0, 0, 461, 458}));
  // A sizeable window, as the form was drawn.
  EXPECT_NE(GetWindowLongW(m_hForm, GWL_STYLE) & WS_THICKFRAME, 0);
}

struct CasoControle {
  int iId;
  const char* pcNome;
  janelas::Area area;  // in the form; labels: only the corner counts, they size themselves to their text
  // A literal is split where the letter after a byte could be read as a hex digit: in "ESPEC\xCD"
  // "FICOS" the F would otherwise join the escape.
  const char* pcTexto;  // Windows-1252
  bool bNegrito;
  // Given as a positive number, while LOGFONT holds a character height as a negative one: 11 here
  // matches an lfHeight of -11.
  int iPixelsFonte;
};

void PrintTo(const CasoControle& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// The design's places inside the group boxes, moved by the box's own corner.
const std::array kCasos = {
    CasoControle{js::gbConfigurador, "gbConfigurador", {16, 16, 433, 209}, "CONFIGURADOR DE INSTALA\xC7\xC2O", true, 11},
    CasoControle{js::Label1, "Label1", {16 + 16, 16 + 24, 0, 0}, "PACOTES PADR\xC3O", true, 8},
    CasoControle{js::Label2, "Label2", {16 + 240, 16 + 24, 0, 0}, "PACOTES ESPEC\xCD" "FICOS", true, 8},
    CasoControle{js::cbRVEN5, "cbRVEN5", {16 + 16, 16 + 48, 97, 17}, "R-VEN 5", false, 11},
    CasoControle{js::cbRVEN8, "cbRVEN8", {16 + 16, 16 + 72, 97, 17}, "R-VEN 8", false, 11},
    CasoControle{js::cbRVEN8GP, "cbRVEN8GP", {16 + 240, 16 + 48, 97, 17}, "R-VEN 8 GP", false, 11},
    CasoControle{js::cbTEFZIM, "cbTEFZIM", {16 + 240, 16 + 72, 97, 17}, "TEF ZIM", false, 11},
    CasoControle{js::cbSSL, "cbSSL", {16 + 16, 16 + 96, 113, 17}, "Conex\xE3o SSL/TLS", false, 11},
    CasoControle{js::gbInstrucoes, "gbInstrucoes", {16, 240, 441, 129}, "INSTRU\xC7\xD5" "ES", true, 11},
    CasoControle{js::btnMarcarPadrao, "btnMarcarPadrao", {16, 392, 145, 49}, "Marcar PADRAO", true, 11},
    CasoControle{js::btnGerarArquivo, "btnGerarArquivo", {184, 392, 113, 49}, "GERA ARQUIVO", true, 11},
    CasoControle{js::btnFechar, "btnFechar", {344, 392, 113, 49}, "FECHAR", true, 11},
};

// Each case runs on a freshly built window, so no click from another case can disturb it.
class Controle : public Janela, public ::testing::WithParamInterface<CasoControle> {};

TEST_P(Controle, NoSeuLugarComSuaLegendaEFonte) {
  const CasoControle& caso = GetParam();
  const HWND hControle = C(caso.iId);
  // Stops the case here, because the checks below need a real handle.
  ASSERT_NE(hControle, nullptr);
  const janelas::Area area = Lugar(hControle);
  // A width of zero marks a label. Label1 must start at 32, 40 and have some width, while cbRVEN5
  // must match 32, 64, 97, 17 in full.
  if (caso.area.iLargura == 0) {
    EXPECT_EQ(area.x, caso.area.x);
    EXPECT_EQ(area.y, caso.area.y);
    EXPECT_GT(area.iLargura, 0);
  } else {
    EXPECT_EQ(area, caso.area);
  }
  EXPECT_EQ(Texto(hControle), caso.pcTexto);
  const LOGFONTW stFonte = FonteDe(hControle);
  EXPECT_EQ(stFonte.lfWeight >= FW_BOLD, caso.bNegrito);
  EXPECT_EQ(-stFonte.lfHeight, caso.iPixelsFonte);
  EXPECT_EQ(janelas::Estreito(stFonte.lfFaceName), "MS Sans Serif");
  EXPECT_TRUE(Habilitado(hControle));
}

INSTANTIATE_TEST_SUITE_P(Janela, Controle, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Janela, InstrucoesSaoSeisLinhasSoDeLeitura) {
  // The group box's corner plus the place inside it: 16 + 8 and 240 + 16 give 24, 256.
  EXPECT_EQ(Lugar(C(js::dbInstrucoes)), (janelas::Area{16 + 8, 240 + 16, 417, 97}));
  // The first and fifth lines are empty and count towards the six. The comparison is exact, down
  // to the space after "pasta do".
  EXPECT_EQ(Texto(C(js::dbInstrucoes)),
            "\r\n"
            "A aplica\xE7\xE3o gera um arquivo chamado hspkg.ini,este arquivo dever\xE1 ser\r\n"
            "distribu\xED" "do junto com o instalador, e colocado na mesma pasta do \r\n"
            "aplicativo ao execut\xE1-lo.\r\n"
            "\r\n"
            "O arquivo deve ser utilizado para exce\xE7\xF5" "es do padr\xE3o.");
  EXPECT_NE(GetWindowLongW(C(js::dbInstrucoes), GWL_STYLE) & ES_READONLY, 0);
}

// Clicks on the controls reach the flow, and what the flow changed on other boxes shows on them.
TEST_F(Janela, CliquesMostramOEstadoDoFluxo) {
  for (const int iId : {js::cbRVEN5, js::cbRVEN8, js::cbRVEN8GP, js::cbTEFZIM, js::cbSSL}) EXPECT_FALSE(Marcada(C(iId)));
  Clica(C(js::cbTEFZIM));
  EXPECT_TRUE(Marcada(C(js::cbTEFZIM)));
  EXPECT_FALSE(Habilitado(C(js::cbRVEN8)));
  EXPECT_FALSE(Habilitado(C(js::cbRVEN8GP)));
  // Asked of the flow as well, since a tick on the control alone does not prove that the click got
  // there.
  EXPECT_TRUE(m_fluxo.Estado(seletor::Caixa::TEFZIM).bMarcada);

  // TEF ZIM is still ticked here. The button ticks its three boxes all the same, R-VEN 8 included
  // although it is disabled, and then TEF ZIM is disabled with its tick kept.
  Clica(C(js::btnMarcarPadrao));
  EXPECT_EQ(Texto(C(js::btnMarcarPadrao)), "DESMARCAR PADRAO");
  EXPECT_TRUE(Marcada(C(js::cbRVEN5)));
  EXPECT_TRUE(Marcada(C(js::cbRVEN8)));
  EXPECT_TRUE(Marcada(C(js::cbSSL)));
  EXPECT_FALSE(Habilitado(C(js::cbTEFZIM)));
  EXPECT_FALSE(Marcada(C(js::cbRVEN8GP)));

  Clica(C(js::btnMarcarPadrao));
  // All capitals now, unlike the "Marcar PADRAO" the window opens with; the first caption does not
  // come back.
  EXPECT_EQ(Texto(C(js::btnMarcarPadrao)), "MARCAR PADRAO");
  EXPECT_FALSE(Marcada(C(js::cbRVEN8)));
  EXPECT_TRUE(Habilitado(C(js::cbTEFZIM)));
  // Enabled again even though TEF ZIM is still ticked, because unticking the set runs the handler
  // of R-VEN 8, which gives both of its rivals back.
  EXPECT_TRUE(Habilitado(C(js::cbRVEN8GP)));
}

TEST_F(Janela, UmaCaixaDesabilitadaNaoMudaComOClique) {
  Clica(C(js::cbRVEN8));
  ASSERT_FALSE(Habilitado(C(js::cbTEFZIM)));
  // Sends the form the notification itself, because a disabled control would not raise one. The id
  // goes in the low word and BN_CLICKED in the high word, and SendMessageW returns after the form
  // has handled it, so the checks below see the result.
  SendMessageW(m_hForm, WM_COMMAND, MAKEWPARAM(js::cbTEFZIM, BN_CLICKED), reinterpret_cast<LPARAM>(C(js::cbTEFZIM)));
  EXPECT_FALSE(Marcada(C(js::cbTEFZIM)));
  EXPECT_FALSE(m_fluxo.Estado(seletor::Caixa::TEFZIM).bMarcada);
}

TEST_F(Janela, FecharFechaAJanela) {
  bool bFechou = false;
  // Holds a reference to a local variable while the window is a member of the fixture, so the
  // close has to happen before the test body ends.
  m_janela.Formulario().AoFechar([&bFechou] { bFechou = true; });
  m_janela.show();
  // Shows that the window was open first; otherwise the last check could pass without the click
  // doing anything.
  ASSERT_TRUE(IsWindowVisible(m_hForm));
  Clica(C(js::btnFechar));
  EXPECT_TRUE(bFechou);
  // The window must be destroyed, not merely hidden.
  EXPECT_FALSE(IsWindow(m_hForm));
}

// The program's own boxes: "Marcar PADRAO" and then "GERA ARQUIVO" write hspkg.ini and say where in a box
// titled with the program's name.
TEST(JanelaComCaixas, PadraoEGeraArquivoGravamOArquivoEDizemOnde) {
  PastaPrograma pasta;
  seletor::CGravacaoPerfilSistema gravacao;
  seletor::CCaixasMensagem caixas;
  seletor::CSelecaoPacotes fluxo(pasta.Caminho(), gravacao, caixas);
  TfmrConfiguraHSPKG janela(fluxo);
  janela.show();
  const HWND hForm = janela.Formulario().Janela();
  // Must exist before the click that opens a message box: such a box is modal, and the click would
  // not return until it is answered.
  RespostaCaixas resposta;
  Clica(GetDlgItem(hForm, js::btnMarcarPadrao));
  Captura(hForm, "seletor-windows");
  Clica(GetDlgItem(hForm, js::btnGerarArquivo));
  // Asserted because the first element is read next; it also proves that the two clicks together
  // opened a single box.
  ASSERT_EQ(resposta.vCaixas.size(), 1u);
  EXPECT_EQ(resposta.vCaixas[0].sTitulo, "ConfiguraHSPKG");
  EXPECT_EQ(resposta.vCaixas[0].sTexto, "Arquivo gerado em [ " + pasta.Arquivo() + " ]");
  const auto sArquivo = pasta.Conteudo();
  ASSERT_TRUE(sArquivo);
  // Looks for pieces rather than the whole file. The closing bracket keeps "[ST_RVEN8]" from
  // matching ST_RVEN8GP.
  for (const char* pcSecao : {"[ST_RVEN5]\r\nSTATUS=ON\r\n", "[ST_RVEN8]\r\nSTATUS=ON\r\n",
                              "[ST_CERTIFICADOS]\r\nSTATUS=ON\r\n", "[ST_TEFZIM]\r\nSTATUS=OFF\r\n"})
    EXPECT_NE(sArquivo->find(pcSecao), std::string::npos) << pcSecao << " in\n" << *sArquivo;
}

// A profile service that fails in the middle of a click, as an error the flow does not expect would.
class GravacaoComFalha final : public seletor::VGravacaoPerfil {
 public:
  // Throws instead of returning false, because a refused write is a result the flow handles itself
  // by showing "Unable to write to".
  bool GravarTexto(const std::string&, const std::string&, const std::string&, const std::string&) override {
    throw std::runtime_error("falha no meio do clique");
  }
};

// What a click's function throws is shown and the window goes on, as the program's error handler does.
TEST(JanelaComFalha, UmErroNoCliqueEMostradoEAJanelaContinua) {
  PastaPrograma pasta;
  GravacaoComFalha gravacao;
  MensagensGuardadas mensagens;
  seletor::CSelecaoPacotes fluxo(pasta.Caminho(), gravacao, mensagens);
  TfmrConfiguraHSPKG janela(fluxo);
  std::vector<std::string> vErros;
  // Receives the text of the exception, which the test expects exactly once and unchanged.
  janela.Formulario().AoFalhar([&vErros](const std::string& sTexto) { vErros.push_back(sTexto); });
  const HWND hForm = janela.Formulario().Janela();
  Clica(GetDlgItem(hForm, js::btnGerarArquivo));
  EXPECT_EQ(vErros, std::vector<std::string>{"falha no meio do clique"});
  ASSERT_TRUE(IsWindow(hForm));
  // A further click must still reach the flow and show its tick, so the window has to work after
  // the error and not just exist.
  Clica(GetDlgItem(hForm, js::cbRVEN5));
  EXPECT_TRUE(Marcada(GetDlgItem(hForm, js::cbRVEN5)));
}

}  // namespace

int main(int argc, char** argv) {
  // Made before the tests run and kept until they have all finished, so it outlives the windows
  // they create.
  plataforma::LacoEventos laco(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
