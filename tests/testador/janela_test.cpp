// The tester's window on Qt's offscreen platform: the form as it was drawn, and each button handing its
// click to the flow, whose port list and message boxes the window shows.
#include <array>
#include <ostream>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "testador/uVerificaPortas.h"
#include "testador/verifica_portas.h"
#include "tests/testador/auxiliar_testador.h"
#include "tests/testador/portas_de_teste.h"

namespace testador_teste {
namespace {

// The members are built in this order and destroyed in reverse: the flow takes the message double
// and the window takes the flow, so both must exist first and outlive what refers to them. Keep
// the declaration order when adding members.
class Janela : public ::testing::Test {
 protected:
  MensagensGuardadas m_mensagens;
  testador::CVerificaPortas m_fluxo{m_mensagens};
  TfrmVerificaPortas m_janela{m_fluxo};
};

TEST_F(Janela, FormularioComSeuNomeTituloETamanho) {
  EXPECT_EQ(m_janela.objectName().toStdString(), "frmVerificaPortas");
  EXPECT_EQ(m_janela.windowTitle().toStdString(), "Aplicativo para teste das portas seriais");
  EXPECT_EQ(m_janela.size(), QSize(523, 428));
  // families() may be an empty list, and first() needs an element, so this check must stop the
  // test before the next line.
  ASSERT_FALSE(m_janela.font().families().isEmpty());
  EXPECT_EQ(m_janela.font().families().first().toStdString(), "MS Sans Serif");
  // pixelSize() gives -1 for a font sized in points, so this also pins that the size was set in
  // pixels.
  EXPECT_EQ(m_janela.font().pixelSize(), 11);
}

struct CasoControle {
  const char* pcNome;
  QRect area;  // one-line labels: only the place counts, they are as wide as their text
  const char* pcTexto;  // UTF-8, as Qt gives it back
  bool bNegrito;
};

// GoogleTest finds this by argument-dependent lookup when it prints a case; without it a failure
// would show the struct's raw bytes.
void PrintTo(const CasoControle& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// The names are Qt object names, by which the test looks the controls up. The "&" in "&Testar" and
// "&Fechar" is part of the text Qt returns, marking the shortcut letter.
const std::array kControles = {
    CasoControle{"Label1", {8, 8, 492, 26},
                 "Este aplicativo irá testar as portas seriais de COM1 até COM16. O teste a ser feito é somente a "
                 "tentativa de abertura da porta serial.", false},
    CasoControle{"Label2", {8, 40, 0, 0}, "Resultados mais comuns:", false},
    CasoControle{"Label3", {8, 56, 0, 0}, "- Ok: ", true},
    CasoControle{"Label8", {40, 56, 0, 0}, "a porta serial existe e está disponível para o uso", false},
    CasoControle{"Label4", {8, 72, 0, 0}, "- Acesso negado:", true},
    CasoControle{"Label6", {112, 72, 0, 0}, "a porta serial existe mas está ocupada", false},
    CasoControle{"Label5", {8, 88, 0, 0}, "- O sistema não pode encontrar o arquivo especificado: ", true},
    CasoControle{"Label7", {328, 88, 0, 0}, "a porta serial não existe", false},
    CasoControle{"btnProcurarPinPad", {16, 392, 121, 25}, "Procurar Pinpad", false},
    CasoControle{"btnApagaTabelasPinPad", {168, 392, 153, 25}, "Apaga Tabelas PinPad", false},
    CasoControle{"btnTestar", {360, 392, 75, 25}, "&Testar", false},
    CasoControle{"btnFechar", {440, 392, 75, 25}, "&Fechar", false},
};

class Controles : public Janela, public ::testing::WithParamInterface<CasoControle> {};

TEST_P(Controles, LugarTextoEFonte) {
  const CasoControle& caso = GetParam();
  const auto* pControle = m_janela.findChild<QWidget*>(caso.pcNome);
  ASSERT_NE(pControle, nullptr);
  const auto* pRotulo = qobject_cast<const QLabel*>(pControle);
  const auto* pBotao = qobject_cast<const QPushButton*>(pControle);
  // A rectangle with zero width or height is empty. Label2's {8, 40, 0, 0} therefore compares only
  // the position (8, 40), while Label1's {8, 8, 492, 26} compares place and size.
  if (caso.area.isEmpty())
    EXPECT_EQ(pControle->pos(), caso.area.topLeft());
  else
    EXPECT_EQ(pControle->geometry(), caso.area);
  // When neither cast succeeds, the next line would call text() through a null pButton-style
  // pointer, so the test stops here.
  ASSERT_TRUE(pRotulo || pBotao);
  EXPECT_EQ((pRotulo ? pRotulo->text() : pBotao->text()).toStdString(), caso.pcTexto);
  EXPECT_EQ(pControle->font().bold(), caso.bNegrito);
}

INSTANTIATE_TEST_SUITE_P(Formulario, Controles, ::testing::ValuesIn(kControles));

TEST_F(Janela, TestarEOBotaoPadraoEAListaTemBarrasDeRolagem) {
  EXPECT_TRUE(m_janela.btnTestar->isDefault());
  EXPECT_TRUE(m_janela.Label1->wordWrap());
  EXPECT_EQ(m_janela.mmMensagens->geometry(), QRect(8, 112, 505, 265));
  EXPECT_EQ(m_janela.mmMensagens->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(m_janela.mmMensagens->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The order of the tab key: Testar, the list, Fechar, Procurar, Apaga (the list's own inner parts
  // in between do not count).
  const QList<QWidget*> controles = {m_janela.btnTestar, m_janela.mmMensagens, m_janela.btnFechar,
                                     m_janela.btnProcurarPinPad, m_janela.btnApagaTabelasPinPad};
  QList<QWidget*> ordem;
  // The focus chain is a ring. The walk starts at btnTestar and ends on coming back to it or after
  // finding five listed controls, so a control missing from the chain gives a shorter list and a
  // failed comparison, not an endless loop. The check comes after the step because the start is
  // also the stopping point.
  QWidget* pAtual = m_janela.btnTestar;
  do {
    if (controles.contains(pAtual)) ordem << pAtual;
    pAtual = pAtual->nextInFocusChain();
  } while (pAtual != m_janela.btnTestar && ordem.size() < controles.size());
  EXPECT_EQ(ordem, controles);
}

TEST_F(Janela, TestarMostraUmaLinhaPorPorta) {
  PortasDeTeste portas;
  portas.Pinpad(1);
  // This comes after COM1 is named, so COM1 already has an entry and is left as the PIN pad.
  portas.CobrePortasDaMaquina();
  m_janela.btnTestar->click();
  const QStringList linhas = m_janela.mmMensagens->toPlainText().split(u'\n');
  ASSERT_EQ(linhas.size(), 33);  // 32 lines and the empty one after the last line end
  EXPECT_EQ(linhas[0].toStdString(), "COM1: Ok");
  // Only the prefix is fixed: the rest is error 25 where the machine has /dev/ttyS31 and error 2
  // where it has not.
  EXPECT_TRUE(linhas[31].startsWith(QStringLiteral("COM32: ")));
  EXPECT_TRUE(linhas[32].isEmpty());
}

TEST_F(Janela, ProcurarPassaOCliqueAoFluxo) {
  PortasDeTeste portas;
  portas.CobrePortasDaMaquina();
  m_janela.btnProcurarPinPad->click();
  m_janela.btnApagaTabelasPinPad->click();
  EXPECT_EQ(m_mensagens.vsTextos, (std::vector<std::string>{"N\xE3o h\xE1 pinpad conectado", "Pin Pad n\xE3o encontrado"}));
}

TEST_F(Janela, FecharFechaAJanela) {
  // A window not yet shown is already invisible, so without show() the last check would pass even
  // if the button did nothing.
  m_janela.show();
  ASSERT_TRUE(m_janela.isVisible());
  m_janela.btnFechar->click();
  EXPECT_FALSE(m_janela.isVisible());
}

}  // namespace
}  // namespace testador_teste

// The tests need their own main because Qt requires a QApplication before the first widget is
// made. The platform is chosen when that object is constructed, so the variable must be set
// earlier; a value already in the environment is kept.
int main(int argc, char** argv) {
  // The test list is also read without a display, when the tests are registered.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
