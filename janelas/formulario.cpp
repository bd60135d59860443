#include "janelas/formulario.h"

#include <commctrl.h>

#include <exception>
#include <mutex>

namespace janelas {

namespace {

constexpr wchar_t kClasseFormulario[] = L"TefFormulario";
constexpr UINT_PTR kSubclasseMascara = 1;

HINSTANCE Modulo() { return GetModuleHandleW(nullptr); }

void RegistraClasse() {
  static std::once_flag registrada;
  std::call_once(registrada, [] {
    INITCOMMONCONTROLSEX stComuns{sizeof stComuns, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&stComuns);
    WNDCLASSEXW stClasse{};
    stClasse.cbSize = sizeof stClasse;
    stClasse.lpfnWndProc = DefWindowProcW;  // replaced by the form's own once it is made
    stClasse.hInstance = Modulo();
    stClasse.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    stClasse.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    stClasse.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    stClasse.lpszClassName = kClasseFormulario;
    RegisterClassExW(&stClasse);
  });
}

DWORD EstiloMoldura(Moldura eMoldura) {
  switch (eMoldura) {
    case Moldura::Redimensionavel: return WS_OVERLAPPEDWINDOW;
    case Moldura::Fixa: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case Moldura::Dialogo: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  }
  return WS_OVERLAPPEDWINDOW;
}

}  // namespace

std::string TextoDe(HWND hJanela) {
  std::wstring sTexto(static_cast<std::size_t>(GetWindowTextLengthW(hJanela)) + 1, L'\0');
  sTexto.resize(static_cast<std::size_t>(GetWindowTextW(hJanela, sTexto.data(), static_cast<int>(sTexto.size()))));
  return Estreito(sTexto);
}

Fonte::Fonte(const wchar_t* pcFace, int iPixels, bool bNegrito)
    : m_hFonte(CreateFontW(-iPixels, 0, 0, 0, bNegrito ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, pcFace)) {}

Fonte::~Fonte() {
  if (m_hFonte != nullptr) DeleteObject(m_hFonte);
}

Formulario::Formulario(const OpcoesFormulario& opcoes) {
  RegistraClasse();
  // Not WS_CLIPCHILDREN: a group box paints only its frame and caption, the form paints what is inside.
  const DWORD iEstilo = EstiloMoldura(opcoes.eMoldura);
  const DWORD iEstiloEstendido = WS_EX_CONTROLPARENT;
  RECT stArea{0, 0, opcoes.iLargura, opcoes.iAltura};
  AdjustWindowRectEx(&stArea, iEstilo, FALSE, iEstiloEstendido);
  const int iLargura = stArea.right - stArea.left;
  const int iAltura = stArea.bottom - stArea.top;
  int x = opcoes.x;
  int y = opcoes.y;
  if (!opcoes.bPosicionada) {
    RECT stTrabalho{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &stTrabalho, 0);
    x = stTrabalho.left + (stTrabalho.right - stTrabalho.left - iLargura) / 2;
    y = stTrabalho.top + (stTrabalho.bottom - stTrabalho.top - iAltura) / 2;
  }
  m_hJanela = CreateWindowExW(iEstiloEstendido, kClasseFormulario, Largo(opcoes.sTitulo).c_str(), iEstilo, x, y,
                              iLargura, iAltura, nullptr, nullptr, Modulo(), nullptr);
  SetWindowLongPtrW(m_hJanela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(m_hJanela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Formulario::Procedimento));
}

Formulario::~Formulario() {
  m_fnAoFechar = {};
  if (m_hJanela != nullptr) DestroyWindow(m_hJanela);
}

void Formulario::DentroDe(int iIdGrupo) {
  const auto it = m_mGrupos.find(iIdGrupo);
  m_origem = it != m_mGrupos.end() ? it->second : Area{};
}

HWND Formulario::Cria(const wchar_t* pcClasse, int iId, std::string_view sTexto, DWORD iEstilo,
                      DWORD iEstiloEstendido, Area area, const Fonte& fonte) {
  const HWND hControle = CreateWindowExW(
      iEstiloEstendido, pcClasse, Largo(sTexto).c_str(), WS_CHILD | WS_VISIBLE | iEstilo, m_origem.x + area.x,
      m_origem.y + area.y, area.iLargura, area.iAltura, m_hJanela,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(iId)), Modulo(), nullptr);
  SendMessageW(hControle, WM_SETFONT, reinterpret_cast<WPARAM>(fonte.Identificador()), TRUE);
  return hControle;
}

HWND Formulario::Rotulo(int iId, std::string_view sTexto, Area area, const Fonte& fonte, bool bQuebraLinhas) {
  return Cria(L"STATIC", iId, sTexto, bQuebraLinhas ? SS_LEFT : SS_LEFTNOWORDWRAP, 0, area, fonte);
}

HWND Formulario::RotuloAjustado(int iId, std::string_view sTexto, int x, int y, const Fonte& fonte) {
  const std::wstring sLargo = Largo(sTexto);
  const HDC hContexto = GetDC(m_hJanela);
  const HGDIOBJ hAntiga = SelectObject(hContexto, fonte.Identificador());
  SIZE stTamanho{};
  GetTextExtentPoint32W(hContexto, sLargo.c_str(), static_cast<int>(sLargo.size()), &stTamanho);
  SelectObject(hContexto, hAntiga);
  ReleaseDC(m_hJanela, hContexto);
  return Rotulo(iId, sTexto, Area{x, y, stTamanho.cx, stTamanho.cy}, fonte);
}

HWND Formulario::Edicao(int iId, Area area, const Fonte& fonte, int iMaximo, bool bSenha) {
  const HWND hEdicao =
      Cria(L"EDIT", iId, "", WS_TABSTOP | ES_AUTOHSCROLL | (bSenha ? ES_PASSWORD : 0), WS_EX_CLIENTEDGE, area, fonte);
  if (iMaximo > 0) SendMessageW(hEdicao, EM_SETLIMITTEXT, static_cast<WPARAM>(iMaximo), 0);
  // "*" for each character, whatever the system's own choice.
  if (bSenha) SendMessageW(hEdicao, EM_SETPASSWORDCHAR, L'*', 0);
  return hEdicao;
}

HWND Formulario::EdicaoMascarada(int iId, std::string_view sMascara, Area area, const Fonte& fonte) {
  const HWND hEdicao = Edicao(iId, area, fonte);
  auto& pMascara = m_mMascaras[iId] = std::make_unique<Mascara>(sMascara);
  SetWindowSubclass(hEdicao, &Formulario::ProcedimentoMascara, kSubclasseMascara,
                    reinterpret_cast<DWORD_PTR>(pMascara.get()));
  DefineTexto(iId, "");
  return hEdicao;
}

HWND Formulario::Botao(int iId, std::string_view sTexto, Area area, const Fonte& fonte,
                       std::function<void()> fnAoClicar) {
  m_mCliques[iId] = std::move(fnAoClicar);
  return Cria(L"BUTTON", iId, sTexto, WS_TABSTOP | BS_PUSHBUTTON, 0, area, fonte);
}

HWND Formulario::CaixaMarcar(int iId, std::string_view sTexto, Area area, const Fonte& fonte,
                             std::function<void()> fnAoClicar) {
  // Not an automatic box: the tick is the program's, put back after each click.
  m_mCliques[iId] = std::move(fnAoClicar);
  return Cria(L"BUTTON", iId, sTexto, WS_TABSTOP | BS_CHECKBOX, 0, area, fonte);
}

HWND Formulario::Grupo(int iId, std::string_view sTexto, Area area, const Fonte& fonte) {
  const Area absoluta{m_origem.x + area.x, m_origem.y + area.y, area.iLargura, area.iAltura};
  const HWND hGrupo = Cria(L"BUTTON", iId, sTexto, BS_GROUPBOX, 0, area, fonte);
  m_mGrupos[iId] = absoluta;
  return hGrupo;
}

HWND Formulario::Memo(int iId, Area area, const Fonte& fonte, bool bSomenteLeitura, bool bBarrasSempre) {
  DWORD iEstilo = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  if (bSomenteLeitura) iEstilo |= ES_READONLY;
  // Lines are not wrapped when the memo scrolls sideways.
  if (bBarrasSempre) iEstilo |= WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL;
  return Cria(L"EDIT", iId, "", iEstilo, WS_EX_CLIENTEDGE, area, fonte);
}

HWND Formulario::BarraStatus(int iId, const Fonte& fonte) {
  const Area cheia{};
  const Area origem = m_origem;
  m_origem = {};
  const HWND hBarra = Cria(STATUSCLASSNAMEW, iId, "", 0, 0, cheia, fonte);
  m_origem = origem;
  return hBarra;
}

void Formulario::AoEditar(int iId, std::function<void()> fnAoEditar) { m_mEdicoes[iId] = std::move(fnAoEditar); }

void Formulario::DefineBotaoPadrao(int iId) {
  if (m_iBotaoPadrao != 0) SendMessageW(Controle(m_iBotaoPadrao), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  m_iBotaoPadrao = iId;
  SendMessageW(Controle(iId), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void Formulario::TextoVermelho(int iId) { m_iVermelho = iId; }

void Formulario::Mostra() {
  ShowWindow(m_hJanela, SW_SHOWNORMAL);
  UpdateWindow(m_hJanela);
}

void Formulario::Fecha() {
  if (m_hJanela != nullptr) SendMessageW(m_hJanela, WM_CLOSE, 0, 0);
}

std::string Formulario::Texto(int iId) const {
  const std::string sEstreito = TextoDe(Controle(iId));
  if (const auto it = m_mMascaras.find(iId); it != m_mMascaras.end()) return it->second->Digitos(sEstreito);
  return sEstreito;
}

void Formulario::DefineTexto(int iId, std::string_view sTexto) {
  m_bAtualizando = true;
  const auto it = m_mMascaras.find(iId);
  const std::string sMostrado = it != m_mMascaras.end() ? it->second->Mostra(sTexto) : std::string(sTexto);
  SetWindowTextW(Controle(iId), Largo(sMostrado).c_str());
  m_bAtualizando = false;
}

void Formulario::DefineTextoStatus(int iId, std::string_view sTexto) {
  SendMessageW(Controle(iId), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Largo(sTexto).c_str()));
}

void Formulario::DefineMarcada(int iId, bool bMarcada) {
  SendMessageW(Controle(iId), BM_SETCHECK, bMarcada ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Formulario::Habilita(int iId, bool bHabilitado) { EnableWindow(Controle(iId), bHabilitado ? TRUE : FALSE); }

void Formulario::MostraControle(int iId, bool bVisivel) { ShowWindow(Controle(iId), bVisivel ? SW_SHOW : SW_HIDE); }

void Formulario::Executa(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& erro) {
    if (m_fnAoFalhar)
      m_fnAoFalhar(erro.what());
    else
      Mensagem(m_hJanela, "", erro.what(), Icone::Erro);
  }
}

LRESULT CALLBACK Formulario::Procedimento(HWND hJanela, UINT iMensagem, WPARAM wParam, LPARAM lParam) {
  auto* pFormulario = reinterpret_cast<Formulario*>(GetWindowLongPtrW(hJanela, GWLP_USERDATA));
  if (pFormulario == nullptr) return DefWindowProcW(hJanela, iMensagem, wParam, lParam);
  return pFormulario->Trata(iMensagem, wParam, lParam);
}

LRESULT Formulario::Trata(UINT iMensagem, WPARAM wParam, LPARAM lParam) {
  switch (iMensagem) {
    case WM_COMMAND: {
      const int iId = LOWORD(wParam);
      const int iAviso = HIWORD(wParam);
      // Enter on the form is IDOK: the default button's click.
      if (iId == IDOK && lParam == 0 && m_iBotaoPadrao != 0) {
        SendMessageW(Controle(m_iBotaoPadrao), BM_CLICK, 0, 0);
        return 0;
      }
      if (iAviso == BN_CLICKED) {
        if (const auto it = m_mCliques.find(iId); it != m_mCliques.end()) {
          const std::function<void()> fn = it->second;  // the function may change the form
          Executa(fn);
        }
        return 0;
      }
      if (iAviso == EN_CHANGE && !m_bAtualizando) {
        if (const auto it = m_mEdicoes.find(iId); it != m_mEdicoes.end()) {
          const std::function<void()> fn = it->second;
          Executa(fn);
        }
        return 0;
      }
      break;
    }
    case DM_GETDEFID:
      if (m_iBotaoPadrao != 0) return MAKELRESULT(m_iBotaoPadrao, DC_HASDEFID);
      break;
    case WM_CTLCOLORSTATIC: {
      const HDC hContexto = reinterpret_cast<HDC>(wParam);
      if (m_iVermelho != 0 && reinterpret_cast<HWND>(lParam) == Controle(m_iVermelho)) {
        SetTextColor(hContexto, RGB(255, 0, 0));
        SetBkColor(hContexto, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    }
    case WM_SIZE:
      // The status bar keeps to the bottom of the client area.
      for (HWND hFilho = GetWindow(m_hJanela, GW_CHILD); hFilho != nullptr; hFilho = GetWindow(hFilho, GW_HWNDNEXT)) {
        wchar_t acClasse[32];
        if (GetClassNameW(hFilho, acClasse, 32) > 0 && lstrcmpiW(acClasse, STATUSCLASSNAMEW) == 0)
          SendMessageW(hFilho, WM_SIZE, 0, 0);
      }
      break;
    case WM_DESTROY: {
      SetWindowLongPtrW(m_hJanela, GWLP_USERDATA, 0);
      m_hJanela = nullptr;
      const std::function<void()> fn = std::move(m_fnAoFechar);
      m_fnAoFechar = {};
      if (fn) fn();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(m_hJanela, iMensagem, wParam, lParam);
}

// The masked edit takes digits only: each fills the next slot, backspace empties the last one, and the
// caret stays past the last digit, as the slots are filled in order.
LRESULT CALLBACK Formulario::ProcedimentoMascara(HWND hJanela, UINT iMensagem, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR pDados) {
  const auto* pMascara = reinterpret_cast<const Mascara*>(pDados);
  auto mostra = [hJanela, pMascara](const std::string& sDigitos) {
    SetWindowTextW(hJanela, Largo(pMascara->Mostra(sDigitos)).c_str());
    const auto iPosicao = static_cast<WPARAM>(pMascara->PosicaoApos(sDigitos.size()));
    SendMessageW(hJanela, EM_SETSEL, iPosicao, static_cast<LPARAM>(iPosicao));
  };
  switch (iMensagem) {
    case WM_CHAR: {
      std::string sDigitos = pMascara->Digitos(TextoDe(hJanela));
      if (wParam >= L'0' && wParam <= L'9') {
        if (sDigitos.size() < pMascara->Vagas()) mostra(sDigitos + static_cast<char>(wParam));
      } else if (wParam == VK_BACK) {
        if (!sDigitos.empty()) sDigitos.pop_back();
        mostra(sDigitos);
      } else if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) {
        break;
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        mostra("");
        return 0;
      }
      break;
    case WM_CLEAR:
    case WM_CUT:
      mostra("");
      return 0;
    case WM_PASTE: {
      std::string sDigitos = pMascara->Digitos(TextoDe(hJanela));
      if (OpenClipboard(hJanela)) {
        if (const HANDLE hDados = GetClipboardData(CF_UNICODETEXT)) {
          if (const auto* pcTexto = static_cast<const wchar_t*>(GlobalLock(hDados))) {
            sDigitos = pMascara->Digitos(sDigitos + Estreito(pcTexto));
            GlobalUnlock(hDados);
          }
        }
        CloseClipboard();
      }
      mostra(sDigitos);
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hJanela, &Formulario::ProcedimentoMascara, kSubclasseMascara);
      break;
    default:
      break;
  }
  return DefSubclassProc(hJanela, iMensagem, wParam, lParam);
}

void Mensagem(HWND hDono, std::string_view sTitulo, std::string_view sTexto, Icone eIcone) {
  UINT iTipo = MB_OK | (hDono == nullptr ? MB_TASKMODAL : 0);
  if (eIcone == Icone::Informacao) iTipo |= MB_ICONINFORMATION;
  if (eIcone == Icone::Erro) iTipo |= MB_ICONERROR;
  MessageBoxW(hDono, Largo(sTexto).c_str(), Largo(sTitulo).c_str(), iTipo);
}

CursorEspera::CursorEspera() : m_hAnterior(SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}

CursorEspera::~CursorEspera() { SetCursor(m_hAnterior); }

}  // namespace janelas
