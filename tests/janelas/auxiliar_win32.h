// What the tests of the Windows windows share (under Wine, on an X server without a screen): the
// controls' places, texts and states read through the system, clicks sent as the button's own message,
// the thread's message boxes read and answered with OK as they show, and pictures of a window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "janelas/formulario.h"
#include "plataforma/eventos.h"

namespace janelas {
inline void PrintTo(const Area& area, std::ostream* pSaida) {
  *pSaida << "(" << area.x << ", " << area.y << ", " << area.iLargura << " x " << area.iAltura << ")";
}
}  // namespace janelas

namespace teste_janelas {

// A control's place in its form's client area.
inline janelas::Area Lugar(HWND hControle) {
  RECT stRetangulo{};
  GetWindowRect(hControle, &stRetangulo);
  MapWindowPoints(HWND_DESKTOP, GetParent(hControle), reinterpret_cast<POINT*>(&stRetangulo), 2);
  return {stRetangulo.left, stRetangulo.top, stRetangulo.right - stRetangulo.left, stRetangulo.bottom - stRetangulo.top};
}


inline janelas::Area AreaCliente(HWND hJanela) {
  RECT stRetangulo{};
  GetClientRect(hJanela, &stRetangulo);
  return {0, 0, stRetangulo.right, stRetangulo.bottom};
}

// The text of a window or control (Windows-1252).
inline std::string Texto(HWND hJanela) { return janelas::TextoDe(hJanela); }

inline std::string Classe(HWND hJanela) {
  wchar_t acClasse[64] = {};
  GetClassNameW(hJanela, acClasse, 64);
  return janelas::Estreito(acClasse);
}

inline bool Habilitado(HWND hControle) { return IsWindowEnabled(hControle) != FALSE; }
inline bool Visivel(HWND hControle) { return (GetWindowLongW(hControle, GWL_STYLE) & WS_VISIBLE) != 0; }
inline bool Marcada(HWND hCaixa) { return SendMessageW(hCaixa, BM_GETCHECK, 0, 0) == BST_CHECKED; }

inline LOGFONTW FonteDe(HWND hControle) {
  LOGFONTW stFonte{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hControle, WM_GETFONT, 0, 0)), sizeof stFonte, &stFonte);
  return stFonte;
}

// The click of a user: the button's own BM_CLICK, which presses and releases it.
inline void Clica(HWND hBotao) { SendMessageW(hBotao, BM_CLICK, 0, 0); }

// What a user types into an edit after clearing it: a character at a time, as the keyboard gives them.
inline void Digita(HWND hEdicao, const std::string& sTexto) {
  SendMessageW(hEdicao, EM_SETSEL, 0, -1);
  SendMessageW(hEdicao, WM_CLEAR, 0, 0);
  for (const wchar_t c : janelas::Largo(sTexto)) SendMessageW(hEdicao, WM_CHAR, c, 1);
}

// The text of a status bar's only part.
inline std::string TextoStatus(HWND hBarra) {
  std::wstring sTexto(static_cast<std::size_t>(LOWORD(SendMessageW(hBarra, SB_GETTEXTLENGTHW, 0, 0))) + 1, L'\0');
  SendMessageW(hBarra, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(sTexto.data()));
  sTexto.resize(sTexto.size() - 1);
  return janelas::Estreito(sTexto);
}

// Runs the thread's loop until fnFeito holds (checked every 10 ms) or iLimiteMs pass; whether it holds.
inline bool Espera(const std::function<bool()>& fnFeito, int iLimiteMs = 5000) {
  if (fnFeito()) return true;
  const DWORD iInicio = GetTickCount();
  bool bFeito = false;
  const auto pVerifica = plataforma::NovoTemporizador([&] {
    bFeito = fnFeito();
    if (bFeito || GetTickCount() - iInicio > static_cast<DWORD>(iLimiteMs)) plataforma::LacoEventos::Encerra(0);
  });
  pVerifica->Inicia(10);
  plataforma::LacoEventos::Executa();
  return bFeito;
}

// Lets the loop run for iMs.
inline void Processa(int iMs) {
  const auto pFim = plataforma::NovoTemporizador([] { plataforma::LacoEventos::Encerra(0); });
  pFim->Inicia(iMs);
  plataforma::LacoEventos::Executa();
}

struct CaixaLida {
  std::string sTitulo;
  std::string sTexto;
};

// Every message box of this thread is read and answered with OK as soon as it shows (a box runs a loop
// of its own, which still delivers this object's timer). With a picture folder, fnAntesDeResponder may
// take a picture of it first.
class RespostaCaixas {
 public:
  RespostaCaixas() {
    m_pTemporizador = plataforma::NovoTemporizador([this] { Responde(); });
    m_pTemporizador->Inicia(10);
  }
  std::vector<CaixaLida> vCaixas;
  std::function<void(HWND)> fnAntesDeResponder;

 private:
  void Responde() { EnumThreadWindows(GetCurrentThreadId(), &RespostaCaixas::Visita, reinterpret_cast<LPARAM>(this)); }

  static BOOL CALLBACK Visita(HWND hJanela, LPARAM lParam) {
    auto* pEste = reinterpret_cast<RespostaCaixas*>(lParam);
    if (Classe(hJanela) != "#32770" || !IsWindowVisible(hJanela)) return TRUE;
    auto& vRespondidas = pEste->m_vRespondidas;
    if (std::find(vRespondidas.begin(), vRespondidas.end(), hJanela) != vRespondidas.end()) return TRUE;
    vRespondidas.push_back(hJanela);
    // The box's text is its static control 0xFFFF.
    pEste->vCaixas.push_back({Texto(hJanela), Texto(GetDlgItem(hJanela, 0xFFFF))});
    if (pEste->fnAntesDeResponder) pEste->fnAntesDeResponder(hJanela);
    PostMessageW(hJanela, WM_COMMAND, IDOK, 0);
    return TRUE;
  }

  std::unique_ptr<plataforma::Temporizador> m_pTemporizador;
  std::vector<HWND> m_vRespondidas;
};

// The folder the pictures of the windows go to (TEF_CAPTURAS), or nothing: pictures are taken only when
// asked for (scripts/capturas-windows.sh).
inline std::filesystem::path PastaCapturas() {
  const char* pcPasta = std::getenv("TEF_CAPTURAS");
  return pcPasta != nullptr ? std::filesystem::path(pcPasta) : std::filesystem::path();
}

// A picture of the screen where hJanela is, frame and caption included, as a 24-bit BMP file.
inline bool SalvaCaptura(HWND hJanela, const std::filesystem::path& arquivo) {
  RedrawWindow(hJanela, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  Processa(200);
  RECT stRetangulo{};
  GetWindowRect(hJanela, &stRetangulo);
  const int iLargura = stRetangulo.right - stRetangulo.left;
  const int iAltura = stRetangulo.bottom - stRetangulo.top;
  const HDC hTela = GetDC(nullptr);
  const HDC hMemoria = CreateCompatibleDC(hTela);
  BITMAPINFO stInfo{};
  stInfo.bmiHeader.biSize = sizeof stInfo.bmiHeader;
  stInfo.bmiHeader.biWidth = iLargura;
  stInfo.bmiHeader.biHeight = iAltura;  // bottom-up, as a BMP file keeps it
  stInfo.bmiHeader.biPlanes = 1;
  stInfo.bmiHeader.biBitCount = 24;
  stInfo.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  const HBITMAP hImagem = CreateDIBSection(hTela, &stInfo, DIB_RGB_COLORS, &pBits, nullptr, 0);
  const HGDIOBJ hAntiga = SelectObject(hMemoria, hImagem);
  BitBlt(hMemoria, 0, 0, iLargura, iAltura, hTela, stRetangulo.left, stRetangulo.top, SRCCOPY);
  GdiFlush();
  const std::uint32_t iLinha = (static_cast<std::uint32_t>(iLargura) * 3 + 3) & ~3u;
  const std::uint32_t iDados = iLinha * static_cast<std::uint32_t>(iAltura);
  BITMAPFILEHEADER stArquivo{};
  stArquivo.bfType = 0x4D42;
  stArquivo.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  stArquivo.bfSize = stArquivo.bfOffBits + iDados;
  bool bGravado = false;
  if (FILE* pArquivo = _wfopen(arquivo.wstring().c_str(), L"wb")) {
    bGravado = std::fwrite(&stArquivo, sizeof stArquivo, 1, pArquivo) == 1 &&
               std::fwrite(&stInfo.bmiHeader, sizeof stInfo.bmiHeader, 1, pArquivo) == 1 &&
               std::fwrite(pBits, iDados, 1, pArquivo) == 1;
    bGravado = std::fclose(pArquivo) == 0 && bGravado;
  }
  SelectObject(hMemoria, hAntiga);
  DeleteObject(hImagem);
  DeleteDC(hMemoria);
  ReleaseDC(nullptr, hTela);
  return bGravado;
}

// Takes the picture sNome.bmp of hJanela when pictures are asked for.
inline void Captura(HWND hJanela, const std::string& sNome) {
  const std::filesystem::path pasta = PastaCapturas();
  if (!pasta.empty()) SalvaCaptura(hJanela, pasta / (sNome + ".bmp"));
}

}  // namespace teste_janelas
