/*
 * Tests the selector's Qt window, its message boxes and what the application object does with an
 * exception thrown by an event handler. The fixture joins a real form to a real flow, so a click
 * on a widget travels through the form into CSelecaoPacotes, and the tests read the outcome from
 * the widgets, the flow, the remembered messages or the file. Qt needs an application object
 * before any widget exists, so main creates it ahead of RUN_ALL_TESTS. Its message sink is shared
 * by the whole run through a global pointer, unlike the sink each fixture owns.
 */
#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "seletor/aplicacao_seletor.h"
#include "seletor/caixas_mensagem.h"
#include "seletor/gravacao_perfil.h"
#include "seletor/selecao_pacotes.h"
#include "seletor/uConfiguraHSPKG.h"
#include "tests/seletor/auxiliar_seletor.h"

namespace {

using namespace seletor_teste;

// The boxes the application object shows for errors that reach the message loop.
MensagensGuardadas* g_pMensagensAplicacao = nullptr;

class Janela : public ::testing::Test {
 protected:
  PastaPrograma m_pasta;
  seletor::CGravacaoPerfilSistema m_gravacao;
  MensagensGuardadas m_mensagens;
  seletor::CSelecaoPacotes m_fluxo{m_pasta.Caminho(), m_gravacao, m_mensagens};
  // Takes the flow, so it is declared after it and destroyed before it.
  TfmrConfiguraHSPKG m_janela{m_fluxo};
};

// Check boxes and push buttons both come through QAbstractButton. Any other kind of control, such
// as the instructions' text edit, gives "(no caption)", which is what its row in the table
// expects. toStdString returns UTF-8, so accented captions are compared as UTF-8 bytes.
std::string Texto(const QWidget* pControle) {
  if (const auto* pGrupo = qobject_cast<const QGroupBox*>(pControle)) return pGrupo->title().toStdString();
  if (const auto* pBotao = qobject_cast<const QAbstractButton*>(pControle)) return pBotao->text().toStdString();
  if (const auto* pRotulo = qobject_cast<const QLabel*>(pControle)) return pRotulo->text().toStdString();
  return "(no caption)";
}

TEST_F(Janela, FormHasItsNameCaptionPlaceAndFont) {
  EXPECT_EQ(m_janela.objectName().toStdString(), "fmrConfiguraHSPKG");
  EXPECT_EQ(m_janela.windowTitle().toStdString(), "INSTALADOR TEF HOSPEDADO");
  // The window has not been shown, so these are the place and size the form gave itself.
  EXPECT_EQ(m_janela.pos(), QPoint(477, 220));
  EXPECT_EQ(m_janela.size(), QSize(461, 458));
  ASSERT_FALSE(m_janela.font().families().isEmpty());
  EXPECT_EQ(m_janela.font().families().first().toStdString(), "MS Sans Serif");
  EXPECT_EQ(m_janela.font().pixelSize(), 11);
  EXPECT_FALSE(m_janela.font().bold());
}

struct CasoControle {
  const char* pcNome;
  const char* pcPai;
  QRect area;  // labels: only the place counts, they size themselves to their text
  std::string_view sTexto;
  bool bNegrito;
  int iPixelsFonte;
};

// Test names in ctest show the case, not its bytes.
void PrintTo(const CasoControle& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// Areas are relative to the parent: cbRVEN8GP at 240, 48 inside gbConfigurador at 16, 16 stands at
// 256, 64 in the window. A control moved to another parent needs new numbers even if it looks the
// same on screen.
const std::array kCasosControles = {
    CasoControle{"gbConfigurador", "fmrConfiguraHSPKG", {16, 16, 433, 209}, "CONFIGURADOR DE INSTALAÇÂO", true, 11},
    CasoControle{"Label1", "gbConfigurador", {16, 24, 0, 0}, "PACOTES PADRÃO", true, 8},
    CasoControle{"Label2", "gbConfigurador", {240, 24, 0, 0}, "PACOTES ESPECÍFICOS", true, 8},
    CasoControle{"cbRVEN5", "gbConfigurador", {16, 48, 97, 17}, "R-VEN 5", false, 11},
    CasoControle{"cbRVEN8", "gbConfigurador", {16, 72, 97, 17}, "R-VEN 8", false, 11},
    CasoControle{"cbRVEN8GP", "gbConfigurador", {240, 48, 97, 17}, "R-VEN 8 GP", false, 11},
    CasoControle{"cbTEFZIM", "gbConfigurador", {240, 72, 97, 17}, "TEF ZIM", false, 11},
    CasoControle{"cbSSL", "gbConfigurador", {16, 96, 113, 17}, "Conexão SSL/TLS", false, 11},
    CasoControle{"gbInstrucoes", "fmrConfiguraHSPKG", {16, 240, 441, 129}, "INSTRUÇÕES", true, 11},
    CasoControle{"dbInstrucoes", "gbInstrucoes", {8, 16, 417, 97}, "(no caption)", false, 11},
    CasoControle{"btnMarcarPadrao", "fmrConfiguraHSPKG", {16, 392, 145, 49}, "Marcar PADRAO", true, 11},
    CasoControle{"btnGerarArquivo", "fmrConfiguraHSPKG", {184, 392, 113, 49}, "GERA ARQUIVO", true, 11},
    CasoControle{"btnFechar", "fmrConfiguraHSPKG", {344, 392, 113, 49}, "FECHAR", true, 11},
};

class Controle : public Janela, public ::testing::WithParamInterface<CasoControle> {};

TEST_P(Controle, SitsInItsParentWithItsCaptionAndFont) {
  const CasoControle& caso = GetParam();
  // findChild searches all levels below the window, so finding the control says nothing about
  // where it hangs; the parent is checked separately.
  const auto* pControle = m_janela.findChild<QWidget*>(caso.pcNome);
  ASSERT_NE(pControle, nullptr);
  ASSERT_NE(pControle->parentWidget(), nullptr);
  EXPECT_EQ(pControle->parentWidget()->objectName().toStdString(), caso.pcPai);
  // A rectangle without width or height counts as empty, so a label's {16, 24, 0, 0} compares only
  // the point 16, 24.
  if (caso.area.isEmpty()) EXPECT_EQ(pControle->pos(), caso.area.topLeft());
  else EXPECT_EQ(pControle->geometry(), caso.area);
  EXPECT_EQ(Texto(pControle), caso.sTexto);
  EXPECT_EQ(pControle->font().bold(), caso.bNegrito);
  EXPECT_EQ(pControle->font().pixelSize(), caso.iPixelsFonte);
  EXPECT_TRUE(pControle->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Janela, Controle, ::testing::ValuesIn(kCasosControles),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Janela, InstructionsAreSixReadOnlyLines) {
  // Five line breaks make six lines, of which the first and the fifth are empty. The space after
  // "mesma pasta do" belongs to the text.
  EXPECT_EQ(m_janela.dbInstrucoes->toPlainText().toStdString(),
            "\n"
            "A aplicação gera um arquivo chamado hspkg.ini,este arquivo deverá ser\n"
            "distribuído junto com o instalador, e colocado na mesma pasta do \n"
            "aplicativo ao executá-lo.\n"
            "\n"
            "O arquivo deve ser utilizado para exceções do padrão.");
  EXPECT_TRUE(m_janela.dbInstrucoes->isReadOnly());
}

TEST_F(Janela, BoxesStartUnticked) {
  // Goes through whatever check boxes the form has, so a new one is covered without a change here.
  for (const QCheckBox* pCaixa : m_janela.findChildren<QCheckBox*>()) EXPECT_FALSE(pCaixa->isChecked());
}

// Clicks on the widgets reach the flow, and what the flow changed on other boxes shows on them.
TEST_F(Janela, ClicksShowTheFlowsState) {
  // click() does nothing on a disabled button, so each widget clicked in this test must be enabled
  // at that point.
  m_janela.cbTEFZIM->click();
  EXPECT_TRUE(m_janela.cbTEFZIM->isChecked());
  EXPECT_FALSE(m_janela.cbRVEN8->isEnabled());
  EXPECT_FALSE(m_janela.cbRVEN8GP->isEnabled());
  // Asked of the flow itself, because the widget's own tick would change even if the click never
  // reached it.
  EXPECT_TRUE(m_fluxo.Estado(seletor::Caixa::TEFZIM).bMarcada);

  m_janela.btnMarcarPadrao->click();
  EXPECT_EQ(m_janela.btnMarcarPadrao->text().toStdString(), "DESMARCAR PADRAO");
  EXPECT_TRUE(m_janela.cbRVEN5->isChecked());
  // The standard set ticks this box although the earlier click had disabled it.
  EXPECT_TRUE(m_janela.cbRVEN8->isChecked());
  EXPECT_TRUE(m_janela.cbSSL->isChecked());
  // The tick survives while the box is disabled, which agrees with the "ZP" file case, where a
  // disabled but ticked box still counts as ON.
  EXPECT_TRUE(m_janela.cbTEFZIM->isChecked());
  EXPECT_FALSE(m_janela.cbTEFZIM->isEnabled());
  EXPECT_FALSE(m_janela.cbRVEN8GP->isChecked());

  m_janela.btnMarcarPadrao->click();
  // The caption does not go back to its first spelling: "Marcar PADRAO" turns into "DESMARCAR
  // PADRAO" and then "MARCAR PADRAO".
  EXPECT_EQ(m_janela.btnMarcarPadrao->text().toStdString(), "MARCAR PADRAO");
  EXPECT_FALSE(m_janela.cbRVEN8->isChecked());
  EXPECT_TRUE(m_janela.cbTEFZIM->isEnabled());
  EXPECT_TRUE(m_janela.cbRVEN8GP->isEnabled());
}

TEST_F(Janela, GenerateButtonWritesTheFileAndSaysWhere) {
  m_janela.cbRVEN8GP->click();
  m_janela.btnGerarArquivo->click();
  EXPECT_EQ(m_mensagens.m_informados, std::vector<std::string>{"Arquivo gerado em [ " + m_pasta.Arquivo() + " ]"});
  const auto sArquivo = m_pasta.Conteudo();
  // Stops here if there is no file, since the next line dereferences the optional.
  ASSERT_TRUE(sArquivo);
  // Section and value are searched as one piece; a lone STATUS=ON could belong to another section.
  EXPECT_NE(sArquivo->find("[ST_RVEN8GP]\r\nSTATUS=ON\r\n"), std::string::npos);
}

TEST_F(Janela, CloseButtonClosesTheWindow) {
  // Without showing it first, the last check would pass even if the button did nothing.
  m_janela.show();
  ASSERT_TRUE(m_janela.isVisible());
  m_janela.btnFechar->click();
  EXPECT_FALSE(m_janela.isVisible());
}

// What a message box showed before it was answered with OK.
struct CaixaVista {
  std::string sTitulo;
  std::string sTexto;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
};

// Runs a call that opens a modal box and returns what the box showed. Such a call blocks in the
// box's own event loop, so the answer is queued first: the zero timer fires inside that loop,
// copies title, text and icon, and accepts the box, which lets the call return.
template <typename Mostrar>
CaixaVista VerCaixa(Mostrar mostrar) {
  CaixaVista vista;
  QTimer::singleShot(0, [&vista] {
    auto* pCaixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no message box in front the result keeps its empty strings, and the caller's checks on
    // title and text fail.
    if (pCaixa == nullptr) return;
    vista = {pCaixa->windowTitle().toStdString(), pCaixa->text().toStdString(), pCaixa->icon()};
    pCaixa->accept();
  });
  mostrar();
  return vista;
}

TEST(CaixasMensagem, ShowTheTextUnderTheProgramsName) {
  // The boxes take their title from the application name, so it is set before the first one opens.
  QCoreApplication::setApplicationName("ConfiguraHSPKG");
  seletor::CCaixasMensagem caixas;
  const CaixaVista informada =
      VerCaixa([&] { caixas.Informar("Arquivo gerado em [ /opt/tef/instalação/hspkg.ini ]"); });
  EXPECT_EQ(informada.sTitulo, "ConfiguraHSPKG");
  EXPECT_EQ(informada.sTexto, "Arquivo gerado em [ /opt/tef/instalação/hspkg.ini ]");
  // NoIcon is also the default in CaixaVista, so it is the title and text above that prove a box
  // was seen.
  EXPECT_EQ(informada.icone, QMessageBox::NoIcon);
  const CaixaVista erro = VerCaixa([&] { caixas.Erro("Unable to write to /opt/tef/hspkg.ini"); });
  EXPECT_EQ(erro.sTitulo, "ConfiguraHSPKG");
  EXPECT_EQ(erro.sTexto, "Unable to write to /opt/tef/hspkg.ini");
  EXPECT_EQ(erro.icone, QMessageBox::Critical);
}

// Throws from its event handler, as a fault deep in a click would.
class ObjetoComFalha : public QObject {
 public:
  bool event(QEvent* pEvento) override {
    if (pEvento->type() == QEvent::User) throw std::runtime_error("falha no meio do clique");
    // Counted after the throw, so only events that got through add to it.
    ++m_iEventosAtendidos;
    return QObject::event(pEvento);
  }
  int m_iEventosAtendidos = 0;
};

TEST(Aplicacao, AnErrorReachingTheMessageLoopIsShownAndTheProgramGoesOn) {
  ASSERT_NE(g_pMensagensAplicacao, nullptr);
  // The sink lives as long as the program, so errors from earlier tests could still be in it.
  g_pMensagensAplicacao->m_erros.clear();
  ObjetoComFalha objeto;
  QEvent falha(QEvent::User);
  // sendEvent delivers at once and needs no running event loop, so the message can be checked on
  // the next line. An exception that escaped the application object would end this test here.
  QCoreApplication::sendEvent(&objeto, &falha);
  EXPECT_EQ(g_pMensagensAplicacao->m_erros, std::vector<std::string>{"falha no meio do clique"});
  // One above the type that throws, so the handler takes it normally. The count of 1 shows that
  // the object still receives events after the failure.
  QEvent seguinte(static_cast<QEvent::Type>(QEvent::User + 1));
  QCoreApplication::sendEvent(&objeto, &seguinte);
  EXPECT_EQ(objeto.m_iEventosAtendidos, 1);
}

}  // namespace

// GoogleTest goes first and takes its own flags out of the arguments before Qt reads them. The
// platform variable must be set before the application object is built, because Qt picks its
// platform plugin at that moment.
int main(int iArgc, char** ppArgv) {
  ::testing::InitGoogleTest(&iArgc, ppArgv);
  // The tests draw nowhere, also when ctest lists them at build time without the test environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Declared before the application object that uses it, so it is destroyed after it.
  MensagensGuardadas mensagens;
  seletor::CAplicacaoSeletor aplicacao(iArgc, ppArgv, mensagens);
  g_pMensagensAplicacao = &mensagens;
  return RUN_ALL_TESTS();
}
