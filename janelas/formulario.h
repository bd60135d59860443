// The window layer of the Windows programs, on the system's own controls (User32, ComCtl32): a form with
// labels, edits (plain, password, masked), buttons, check boxes, group boxes, a memo and a status bar,
// each placed at the pixel position of the form's design, and message boxes. It only shows and collects:
// what a click does is the function the program gives it, run from the thread's message loop
// (plataforma::LacoEventos).
//
// Texts cross this layer in Windows-1252, as every text of the programs; the controls get them in
// UTF-16. Positions are in pixels of the form's client area; a control inside a group box is placed
// relative to the box, as the design places it, and is still a child of the form, so that its
// notifications reach the form.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "janelas/mascara.h"
#include "plataforma/win32/windows1252_win32.h"

namespace janelas {

// Windows-1252 to UTF-16 and back, as the platform layer converts.
using plataforma::Estreito;
using plataforma::Largo;

// The text of a window or control (Windows-1252).
std::string TextoDe(HWND hJanela);

struct Area {
  int x = 0;
  int y = 0;
  int iLargura = 0;
  int iAltura = 0;
  bool operator==(const Area&) const = default;
};

// A face at a size in pixels (the height of its characters), as the designs give them.
class Fonte {
 public:
  Fonte(const wchar_t* pcFace, int iPixels, bool bNegrito);
  ~Fonte();
  Fonte(const Fonte&) = delete;
  Fonte& operator=(const Fonte&) = delete;
  HFONT Identificador() const { return m_hFonte; }

 private:
  HFONT m_hFonte;
};

// The forms' own face, MS Sans Serif, where the system has it (Wine puts its own in its place).
inline constexpr wchar_t kFaceFormularios[] = L"MS Sans Serif";

enum class Moldura {
  Redimensionavel,  // a sizeable window with minimise and maximise
  Fixa,             // a fixed size with minimise and close
  Dialogo,          // a fixed size with close only
};

struct OpcoesFormulario {
  std::string sTitulo;
  int iLargura = 0;  // of the client area
  int iAltura = 0;
  Moldura eMoldura = Moldura::Fixa;
  // Where the window's outer corner goes; centred on the work area when not given.
  bool bPosicionada = false;
  int x = 0;
  int y = 0;
};

class Formulario {
 public:
  explicit Formulario(const OpcoesFormulario& opcoes);
  virtual ~Formulario();
  Formulario(const Formulario&) = delete;
  Formulario& operator=(const Formulario&) = delete;

  HWND Janela() const { return m_hJanela; }
  HWND Controle(int iId) const { return GetDlgItem(m_hJanela, iId); }

  // The group box that the next controls are placed in (0: the form itself).
  void DentroDe(int iIdGrupo);

  HWND Rotulo(int iId, std::string_view sTexto, Area area, const Fonte& fonte, bool bQuebraLinhas = false);
  // A label as wide and high as its text in its font, from the given corner.
  HWND RotuloAjustado(int iId, std::string_view sTexto, int x, int y, const Fonte& fonte);
  HWND Edicao(int iId, Area area, const Fonte& fonte, int iMaximo = 0, bool bSenha = false);
  HWND EdicaoMascarada(int iId, std::string_view sMascara, Area area, const Fonte& fonte);
  HWND Botao(int iId, std::string_view sTexto, Area area, const Fonte& fonte, std::function<void()> fnAoClicar);
  HWND CaixaMarcar(int iId, std::string_view sTexto, Area area, const Fonte& fonte, std::function<void()> fnAoClicar);
  HWND Grupo(int iId, std::string_view sTexto, Area area, const Fonte& fonte);
  HWND Memo(int iId, Area area, const Fonte& fonte, bool bSomenteLeitura, bool bBarrasSempre);
  HWND BarraStatus(int iId, const Fonte& fonte);

  // The function run when the user changes the text of an edit.
  void AoEditar(int iId, std::function<void()> fnAoEditar);
  // The button that Enter presses wherever the focus is (but on another button).
  void DefineBotaoPadrao(int iId);
  // Red text on a label.
  void TextoVermelho(int iId);
  // Run once the window is gone (closed by the user, by Fecha or by the system).
  void AoFechar(std::function<void()> fnAoFechar) { m_fnAoFechar = std::move(fnAoFechar); }
  // Shows what a click's function threw; the form goes on.
  void AoFalhar(std::function<void(const std::string&)> fnAoFalhar) { m_fnAoFalhar = std::move(fnAoFalhar); }

  void Mostra();
  void Fecha();

  // The text of a control, and a new one; the masked edit reads and takes its digits only.
  std::string Texto(int iId) const;
  void DefineTexto(int iId, std::string_view sTexto);
  void DefineTextoStatus(int iId, std::string_view sTexto);
  void DefineMarcada(int iId, bool bMarcada);
  void Habilita(int iId, bool bHabilitado);
  void MostraControle(int iId, bool bVisivel);

 private:
  struct Edicao_;
  static LRESULT CALLBACK Procedimento(HWND hJanela, UINT iMensagem, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ProcedimentoMascara(HWND hJanela, UINT iMensagem, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR iId, DWORD_PTR pDados);
  LRESULT Trata(UINT iMensagem, WPARAM wParam, LPARAM lParam);
  HWND Cria(const wchar_t* pcClasse, int iId, std::string_view sTexto, DWORD iEstilo, DWORD iEstiloEstendido, Area area,
            const Fonte& fonte);
  // Runs a function of the program; what it throws is shown, not let through the system's frames.
  void Executa(const std::function<void()>& fn);

  HWND m_hJanela = nullptr;
  Area m_origem;  // of the group box that controls are placed in
  std::map<int, std::function<void()>> m_mCliques;
  std::map<int, std::function<void()>> m_mEdicoes;
  std::map<int, std::unique_ptr<Mascara>> m_mMascaras;
  std::map<int, Area> m_mGrupos;
  int m_iBotaoPadrao = 0;
  int m_iVermelho = 0;
  bool m_bAtualizando = false;  // a text set by the program is no edit of the user
  std::function<void()> m_fnAoFechar;
  std::function<void(const std::string&)> m_fnAoFalhar;
};

enum class Icone { Nenhum, Informacao, Erro };

// A message box with an OK button, modal over dono (or over the whole thread when null).
void Mensagem(HWND hDono, std::string_view sTitulo, std::string_view sTexto, Icone eIcone = Icone::Nenhum);

// The wait cursor while it lives.
class CursorEspera {
 public:
  CursorEspera();
  ~CursorEspera();
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;

 private:
  HCURSOR m_hAnterior;
};

}  // namespace janelas
