/*
 * Builds the tester's form and ties its buttons to the flow object. The constructor creates the
 * controls in order, and each button carries a lambda that runs later, on the click. Three of the
 * lambdas pass a member function of the flow to ExecutaDemorado, which runs it to the end before
 * returning; the fourth closes the form.
 */
#include "testador/uVerificaPortas_win32.h"

using namespace janela_testador;

namespace {

// Captions (Windows-1252).
constexpr char kTituloJanela[] = "Aplicativo para teste das portas seriais";
// A hex escape takes in every hex digit after it, so an accent followed by a letter from a to f
// needs the literal split there.
constexpr char kTextoLabel1[] =
    "Este aplicativo ir\xE1 testar as portas seriais de COM1 at\xE9 COM16. O teste a ser feito \xE9 somente a "
    "tentativa de abertura da porta serial.";
constexpr char kTextoLabel2[] = "Resultados mais comuns:";
constexpr char kTextoLabel3[] = "- Ok: ";
constexpr char kTextoLabel8[] = "a porta serial existe e est\xE1 dispon\xEDvel para o uso";
constexpr char kTextoLabel4[] = "- Acesso negado:";
constexpr char kTextoLabel6[] = "a porta serial existe mas est\xE1 ocupada";
constexpr char kTextoLabel5[] = "- O sistema n\xE3o pode encontrar o arquivo especificado: ";
constexpr char kTextoLabel7[] = "a porta serial n\xE3o existe";
constexpr char kTextoProcurar[] = "Procurar Pinpad";
constexpr char kTextoApagar[] = "Apaga Tabelas PinPad";
// The ampersand underlines the next letter and makes it the Alt shortcut, here Alt+T.
constexpr char kTextoTestar[] = "&Testar";
constexpr char kTextoFechar[] = "&Fechar";

constexpr int kLarguraCliente = 523;
constexpr int kAlturaCliente = 428;
constexpr int kPixelsFonte = 11;

janelas::OpcoesFormulario Opcoes() {
  janelas::OpcoesFormulario opcoes;
  opcoes.sTitulo = kTituloJanela;
  opcoes.iLargura = kLarguraCliente;
  opcoes.iAltura = kAlturaCliente;
  opcoes.eMoldura = janelas::Moldura::Dialogo;  // centred on the desktop
  return opcoes;
}

}  // namespace

// Members are destroyed in reverse order of declaration, so the form goes before the two fonts its
// controls were given.
TfrmVerificaPortas::TfrmVerificaPortas(testador::CVerificaPortas& fluxo)
    : m_fluxo(fluxo),
      m_fonte(janelas::kFaceFormularios, kPixelsFonte, false),
      m_fonteNegrito(janelas::kFaceFormularios, kPixelsFonte, true),
      m_formulario(Opcoes()) {
  janelas::Formulario& f = m_formulario;
  // Made in the tab order.
  f.Botao(btnTestar, kTextoTestar, {360, 392, 75, 25}, m_fonte, [this] {
    ExecutaDemorado(&testador::CVerificaPortas::btnTestarClick);
    // Read only after the action has returned, since the click handler is what fills the text.
    m_formulario.DefineTexto(mmMensagens, m_fluxo.Mensagens());
  });
  f.Memo(mmMensagens, {8, 112, 505, 265}, m_fonte, false, true);
  f.Botao(btnFechar, kTextoFechar, {440, 392, 75, 25}, m_fonte, [this] { m_formulario.Fecha(); });
  f.Botao(btnProcurarPinPad, kTextoProcurar, {16, 392, 121, 25}, m_fonte,
          [this] { ExecutaDemorado(&testador::CVerificaPortas::btnProcurarPinPadClick); });
  f.Botao(btnApagaTabelasPinPad, kTextoApagar, {168, 392, 153, 25}, m_fonte,
          [this] { ExecutaDemorado(&testador::CVerificaPortas::btnApagaTabelasPinPadClick); });
  // Enter presses Testar wherever the focus is but on another button.
  f.DefineBotaoPadrao(btnTestar);

  f.Rotulo(Label1, kTextoLabel1, {8, 8, 492, 26}, m_fonte, true);
  // A one-line label is as wide as its text, as the form's labels size themselves.
  f.RotuloAjustado(Label2, kTextoLabel2, 8, 40, m_fonte);
  // Each bold caption shares its y with the plain text explaining it, whose x is fixed: a longer
  // caption could run into it.
  f.RotuloAjustado(Label3, kTextoLabel3, 8, 56, m_fonteNegrito);
  f.RotuloAjustado(Label8, kTextoLabel8, 40, 56, m_fonte);
  f.RotuloAjustado(Label4, kTextoLabel4, 8, 72, m_fonteNegrito);
  f.RotuloAjustado(Label6, kTextoLabel6, 112, 72, m_fonte);
  f.RotuloAjustado(Label5, kTextoLabel5, 8, 88, m_fonteNegrito);
  f.RotuloAjustado(Label7, kTextoLabel7, 328, 88, m_fonte);
  SetFocus(f.Controle(btnTestar));
}

void TfrmVerificaPortas::ExecutaDemorado(void (testador::CVerificaPortas::*pAcao)()) {
  // Lives until the function returns, so it covers the whole action, even one left by an
  // exception.
  const janelas::CursorEspera espera;
  (m_fluxo.*pAcao)();
}
