// The tester's window on Windows' own controls, under Wine: the form as it was drawn, and each button
// handing its click to the flow against the virtual PIN pad, which runs on Linux and reaches this program
// as a COM port of the prefix.
#include <array>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "testador/caixas_mensagem.h"
#include "testador/uVerificaPortas_win32.h"
#include "testador/verifica_portas.h"
#include "tests/janelas/auxiliar_win32.h"
#include "tests/testador/auxiliar_testador.h"

namespace testador_teste {
namespace {

using namespace teste_janelas;
namespace jt = janela_testador;

// A virtual PIN pad at that port of the prefix.
pinpadvirtual::PinpadVirtual::Opcoes NaPorta(const char* pcPorta) {
  pinpadvirtual::PinpadVirtual::Opcoes stOpcoes;
  // The port name itself is the link path, so "COM3" puts the PIN pad where the flow looks for
  // port 3; the other options keep their defaults.
  stOpcoes.sCaminhoLink = pcPorta;
  return stOpcoes;
}

// Each test gets its own boxes, flow and window, so no list text or recorded box carries over from
// one test to the next.
class Janela : public ::testing::Test {
 protected:
  HWND C(int iId) const { return GetDlgItem(m_hForm, iId); }

  // The order of these members matters: the flow takes the boxes and the window takes the flow, so
  // each is built after what it uses and destroyed before it.
  testador::CCaixasMensagem m_caixas;
  testador::CVerificaPortas m_fluxo{m_caixas};
  TfrmVerificaPortas m_janela{m_fluxo};
  // Read once, after m_janela is built. It is a plain copy of the handle, so it can still be
  // tested once the window is gone.
  HWND m_hForm = m_janela.Formulario().Janela();
  // Keeps the message boxes that come up during a test, in order, in vCaixas.
  RespostaCaixas m_resposta;
};

TEST_F(Janela, FormularioComTituloETamanho) {
  EXPECT_EQ(Texto(m_hForm), "Aplicativo para teste das portas seriais");
  EXPECT_EQ(AreaCliente(m_hForm), (janelas::Area{0, 0, 523, 428}));
  // A dialog's frame: no sizing, no minimise.
  const LONG iEstilo = GetWindowLongW(m_hForm, GWL_STYLE);
  EXPECT_EQ(iEstilo & (WS_THICKFRAME | WS_MINIMIZEBOX), 0);
}

struct CasoControle {
  int iId;
  const char* pcNome;
  janelas::Area area;  // one-line labels: only the corner counts, they are as wide as their text
  const char* pcTexto;
  bool bNegrito;
};

// GoogleTest finds this by argument type and prints the control's name in a failure, not the bytes
// of the struct.
void PrintTo(const CasoControle& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// Accented letters are Windows-1252 escapes. A width of 0 marks a label whose size is not
// compared, and the "&" in a button's text is part of what is expected.
const std::array kControles = {
    CasoControle{jt::Label1, "Label1", {8, 8, 492, 26},
                 "Este aplicativo ir\xE1 testar as portas seriais de COM1 at\xE9 COM16. O teste a ser feito \xE9 somente "
                 "a tentativa de abertura da porta serial.", false},
    CasoControle{jt::Label2, "Label2", {8, 40, 0, 0}, "Resultados mais comuns:", false},
    CasoControle{jt::Label3, "Label3", {8, 56, 0, 0}, "- Ok: ", true},
    CasoControle{jt::Label8, "Label8", {40, 56, 0, 0}, "a porta serial existe e est\xE1 dispon\xEDvel para o uso", false},
    CasoControle{jt::Label4, "Label4", {8, 72, 0, 0}, "- Acesso negado:", true},
    CasoControle{jt::Label6, "Label6", {112, 72, 0, 0}, "a porta serial existe mas est\xE1 ocupada", false},
    CasoControle{jt::Label5, "Label5", {8, 88, 0, 0}, "- O sistema n\xE3o pode encontrar o arquivo especificado: ", true},
    CasoControle{jt::Label7, "Label7", {328, 88, 0, 0}, "a porta serial n\xE3o existe", false},
    CasoControle{jt::btnProcurarPinPad, "btnProcurarPinPad", {16, 392, 121, 25}, "Procurar Pinpad", false},
    CasoControle{jt::btnApagaTabelasPinPad, "btnApagaTabelasPinPad", {168, 392, 153, 25}, "Apaga Tabelas PinPad", false},
    CasoControle{jt::btnTestar, "btnTestar", {360, 392, 75, 25}, "&Testar", false},
    CasoControle{jt::btnFechar, "btnFechar", {440, 392, 75, 25}, "&Fechar", false},
};

class Controles : public Janela, public ::testing::WithParamInterface<CasoControle> {};

TEST_P(Controles, LugarTextoEFonte) {
  const CasoControle& caso = GetParam();
  const HWND hControle = C(caso.iId);
  // Stops here when the control is missing, since the checks below need a real handle.
  ASSERT_NE(hControle, nullptr);
  const janelas::Area area = Lugar(hControle);
  // Label3, {8, 56, 0, 0}, must start at 8, 56 and have some width; btnTestar, {360, 392, 75, 25},
  // must match in all four numbers.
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
  // A negative lfHeight is the character height without internal leading, here 11 pixels: 8 points
  // at 96 dpi is 10.67, rounded.
  EXPECT_EQ(-stFonte.lfHeight, 11);
}

// Names each case after its control, so the names in kControles must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Formulario, Controles, ::testing::ValuesIn(kControles),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Janela, TestarEOBotaoPadraoEAListaTemBarrasDeRolagem) {
  // The reply holds the default button's id in its low word and DC_HASDEFID in its high word.
  EXPECT_EQ(SendMessageW(m_hForm, DM_GETDEFID, 0, 0), MAKELRESULT(jt::btnTestar, DC_HASDEFID));
  EXPECT_NE(GetWindowLongW(C(jt::btnTestar), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
  EXPECT_EQ(Lugar(C(jt::mmMensagens)), (janelas::Area{8, 112, 505, 265}));
  const LONG iEstilo = GetWindowLongW(C(jt::mmMensagens), GWL_STYLE);
  EXPECT_NE(iEstilo & WS_VSCROLL, 0);
  EXPECT_NE(iEstilo & WS_HSCROLL, 0);
  // The order of the tab key: Testar, the list, Fechar, Procurar, Apaga.
  std::vector<int> vOrdem;
  HWND hAtual = C(jt::btnTestar);
  // Records the current control before moving on, so the five steps start with Testar itself.
  for (int i = 0; i < 5; ++i) {
    vOrdem.push_back(GetDlgCtrlID(hAtual));
    hAtual = GetNextDlgTabItem(m_hForm, hAtual, FALSE);
  }
  EXPECT_EQ(vOrdem, (std::vector<int>{jt::btnTestar, jt::mmMensagens, jt::btnFechar, jt::btnProcurarPinPad,
                                      jt::btnApagaTabelasPinPad}));
}

TEST_F(Janela, TestarMostraUmaLinhaPorPorta) {
  pinpadvirtual::PinpadVirtual pinpad(NaPorta("COM3"));
  Clica(C(jt::btnTestar));
  const std::string sLista = Texto(C(jt::mmMensagens));
  std::vector<std::string> vLinhas;
  // Cuts the list at each CR LF: with "COM3: Ok" first, iFim is 8 and the next line starts at 10.
  // Text left without an ending fails the test.
  for (std::size_t iInicio = 0; iInicio < sLista.size();) {
    const std::size_t iFim = sLista.find("\r\n", iInicio);
    ASSERT_NE(iFim, std::string::npos) << "each line ends with CR LF";
    vLinhas.push_back(sLista.substr(iInicio, iFim - iInicio));
    iInicio = iFim + 2;
  }
  // One line per port, so COM<n> is at index n - 1; the assertion also guards the indexes used
  // below.
  ASSERT_EQ(vLinhas.size(), 32u);
  EXPECT_EQ(vLinhas[2], "COM3: Ok");
  // rfind from position 0 only tests the start of the line; the result after "COM1: " is left
  // open, except that it may not be "Ok".
  EXPECT_EQ(vLinhas[0].rfind("COM1: ", 0), 0u);
  EXPECT_NE(vLinhas[0], "COM1: Ok");
  EXPECT_EQ(vLinhas[31].rfind("COM32: ", 0), 0u);
}

TEST_F(Janela, ProcurarAchaOPinpadEDizOndeEQualE) {
  pinpadvirtual::PinpadVirtual pinpad(NaPorta("COM4"));
  DefinirFabricante(pinpad, "GERTEC");
  m_janela.show();
  Clica(C(jt::btnTestar));
  // Set before the click that brings up the box, so that the form is captured while the box still
  // waits for its answer.
  m_resposta.fnAntesDeResponder = [this](HWND) { Captura(m_hForm, "testador-windows"); };
  Clica(C(jt::btnProcurarPinPad));
  // The count covers both clicks: Testar showed no box, and Procurar showed one.
  ASSERT_EQ(m_resposta.vCaixas.size(), 1u);
  EXPECT_EQ(m_resposta.vCaixas[0].sTitulo, "VerificaPortas");
  // The box shows each line feed as a line of its own.
  EXPECT_EQ(m_resposta.vCaixas[0].sTexto,
            "Pinpad est\xE1 conectado na porta COM4\n" + TextoInformacoes("GERTEC"));
}

TEST_F(Janela, SemPinpadProcurarEApagarDizemQueNaoHa) {
  // No virtual PIN pad is created in this test. Both answers land in the same list, the search
  // first and the deletion second.
  Clica(C(jt::btnProcurarPinPad));
  Clica(C(jt::btnApagaTabelasPinPad));
  ASSERT_EQ(m_resposta.vCaixas.size(), 2u);
  EXPECT_EQ(m_resposta.vCaixas[0].sTexto, "N\xE3o h\xE1 pinpad conectado");
  EXPECT_EQ(m_resposta.vCaixas[1].sTexto, "Pin Pad n\xE3o encontrado");
}

TEST_F(Janela, FecharFechaAJanela) {
  bool bFechou = false;
  m_janela.Formulario().AoFechar([&bFechou] { bFechou = true; });
  m_janela.show();
  // Without a visible window first, the last check could pass on a window that never opened.
  ASSERT_TRUE(IsWindowVisible(m_hForm));
  Clica(C(jt::btnFechar));
  EXPECT_TRUE(bFechou);
  // The handle must be destroyed, not just hidden.
  EXPECT_FALSE(IsWindow(m_hForm));
}

}  // namespace
}  // namespace testador_teste

int main(int argc, char** argv) {
  // Created before any fixture builds a window, and alive until the last test has run.
  plataforma::LacoEventos laco(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
