/*
 * Builds the window from Windows controls and ties it to the flow in both directions. Edits and
 * buttons call the flow, and each change the flow reports makes the window copy the whole state
 * into its controls again. The window keeps no state of its own beyond what the controls hold. The
 * controls have to exist before the first refresh, and the flow must outlive the window, whose
 * destructor still calls it.
 */
#include "configurador/JanelaConfigurador_win32.h"

#include "configurador/CFluxoConfigurador.h"

using namespace janela_configurador;

namespace {

// Captions (Windows-1252).
constexpr const char* kTituloJanela = "Configura RVEN";
constexpr const char* kTituloMensagem = "ConfiguraRVEN";
// The literal is split because a hexadecimal escape takes in every hexadecimal digit that follows:
// the "e" of "es" would become part of it.
constexpr const char* kTextoInformacoes = "Informa\xE7\xF5" "es";
constexpr const char* kTextoIp = "IP";
constexpr const char* kTextoOk = "OK";
constexpr const char* kTextoCnpj = "CNPJ";
constexpr const char* kTextoSenha = "Senha";
constexpr const char* kTextoPdv = "PDV";
constexpr const char* kTextoConfigura = "Configura";

constexpr int kLargura = 235;
constexpr int kAltura = 192;
constexpr int kMaiorIp = 150;
// This limit and the next agree with kTamanhoSenha and with the largest number PdvFormatado
// accepts, 9999; change them together.
constexpr int kMaiorSenha = 16;
constexpr int kMaiorPdv = 4;
// The mask has 2 + 3 + 3 + 4 + 2 = 14 digit places, as many as kTamanhoCnpj.
constexpr const char* kMascaraCnpj = "99.999.999/9999-99;_";
constexpr int kPixelsFonte = 11;

janelas::OpcoesFormulario Opcoes() {
  janelas::OpcoesFormulario opcoes;
  opcoes.sTitulo = kTituloJanela;
  opcoes.iLargura = kLargura;
  opcoes.iAltura = kAltura;
  opcoes.eMoldura = janelas::Moldura::Fixa;
  return opcoes;
}

}  // namespace

// The font is declared before the form in the class, so it is made first and destroyed last, and
// the controls never outlive it.
JanelaConfigurador::JanelaConfigurador(CFluxoConfigurador& fluxo)
    : m_fluxo(fluxo), m_fonte(janelas::kFaceFormularios, kPixelsFonte, false), m_formulario(Opcoes()) {
  MontaControles();
  m_formulario.AoFalhar([this](const std::string& sTexto) { MostraMensagem(sTexto); });
  m_fluxo.DefineMostrador([this](const std::string& sTexto) { MostraMensagem(sTexto); });
  m_fluxo.DefineAoMudar([this] { Atualiza(); });
  // The flow reports only changes, so the state it already has must be shown once by hand.
  Atualiza();
}

JanelaConfigurador::~JanelaConfigurador() {
  // Both callbacks hold this window's address; left in place, the flow would call a destroyed
  // object.
  m_fluxo.DefineMostrador({});
  m_fluxo.DefineAoMudar({});
}

void JanelaConfigurador::MontaControles() {
  janelas::Formulario& f = m_formulario;
  // Rectangles are left, top, width and height. The rows share a right edge at 214: 174 + 40 for
  // the OK button, 52 + 162 for the wide edits, 124 + 90 for the last button.
  f.Grupo(GroupBox1, kTextoInformacoes, {6, 2, 223, 164}, m_fonte);
  f.DentroDe(GroupBox1);
  f.Rotulo(Label4, kTextoIp, {10, 24, 40, 16}, m_fonte);
  f.Edicao(edtIP, {52, 20, 118, 24}, m_fonte, kMaiorIp);
  f.Botao(btIPOK, kTextoOk, {174, 20, 40, 24}, m_fonte, [this] { m_fluxo.ConfirmaEndereco(); });
  f.Rotulo(Label1, kTextoCnpj, {10, 52, 40, 16}, m_fonte);
  f.EdicaoMascarada(meCNPJ, kMascaraCnpj, {52, 48, 162, 24}, m_fonte);
  f.Rotulo(Label2, kTextoSenha, {10, 80, 40, 16}, m_fonte);
  f.Edicao(edtSenha, {52, 76, 162, 24}, m_fonte, kMaiorSenha, true);
  f.Rotulo(Label3, kTextoPdv, {10, 108, 40, 16}, m_fonte);
  f.Edicao(edtPDV, {52, 104, 50, 24}, m_fonte, kMaiorPdv);
  f.Botao(btConfigura, kTextoConfigura, {124, 104, 90, 26}, m_fonte, [this] { m_fluxo.Configura(); });
  f.Rotulo(lbAguarde, "", {10, 136, 200, 18}, m_fonte);
  f.TextoVermelho(lbAguarde);
  // Ends the group opened above, so that the status bar belongs to the form itself.
  f.DentroDe(0);
  f.BarraStatus(StatusBar1, m_fonte);

  // Each handler reads the whole text again, so the flow gets the full content and not the single
  // keystroke.
  f.AoEditar(edtIP, [this] { m_fluxo.DefineTextoIp(m_formulario.Texto(edtIP)); });
  f.AoEditar(meCNPJ, [this] { m_fluxo.DefineTextoCnpj(m_formulario.Texto(meCNPJ)); });
  f.AoEditar(edtSenha, [this] { m_fluxo.DefineTextoSenha(m_formulario.Texto(edtSenha)); });
  f.AoEditar(edtPDV, [this] { m_fluxo.DefineTextoPdv(m_formulario.Texto(edtPDV)); });
}

void JanelaConfigurador::Atualiza() {
  const EstadoJanela& estado = m_fluxo.Estado();
  janelas::Formulario& f = m_formulario;
  // A disabled window takes no input for its controls either, whatever they are set to one by one
  // below.
  EnableWindow(f.Janela(), estado.bJanelaHabilitada ? TRUE : FALSE);
  f.Habilita(edtIP, estado.bIpHabilitado);
  f.Habilita(btIPOK, estado.bIpOkHabilitado);
  // Labels are hidden along with their edits, but only the edits are enabled and disabled.
  for (const int iId : {Label1, meCNPJ, Label2, edtSenha, Label3, edtPDV}) f.MostraControle(iId, estado.bIdentificacaoVisivel);
  for (const int iId : {meCNPJ, edtSenha, edtPDV}) f.Habilita(iId, estado.bIdentificacaoHabilitada);
  f.MostraControle(btConfigura, estado.bConfiguraVisivel);
  f.Habilita(btConfigura, estado.bConfiguraHabilitado);
  f.MostraControle(lbAguarde, estado.bAguardeVisivel);
  f.DefineTexto(lbAguarde, estado.sAguarde);
  f.DefineTextoStatus(StatusBar1, estado.sStatus);

  // The edits show the flow's texts; a text the user is typing is the same and is left alone.
  auto ajusta = [&f](int iId, const std::string& sTexto) {
    // Setting the text of a Windows edit puts the caret back at the start, so writing an equal
    // text would disturb the typing.
    if (f.Texto(iId) != sTexto) f.DefineTexto(iId, sTexto);
  };
  ajusta(edtIP, estado.sIp);
  ajusta(meCNPJ, estado.sCnpj);
  ajusta(edtSenha, estado.sSenha);
  ajusta(edtPDV, estado.sPdv);
}

void JanelaConfigurador::MostraMensagem(const std::string& sTexto) {
  janelas::Mensagem(m_formulario.Janela(), kTituloMensagem, sTexto);
}
