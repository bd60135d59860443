// The event service on the thread's message loop: a message-only window per thread receives the
// timers' WM_TIMER and the sockets' notices (WSAAsyncSelect), and the runs of the loop are GetMessage
// loops that also give the active window its dialog keys (Tab, Enter), as the system's dialogs do.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "plataforma/eventos.h"

namespace plataforma {

namespace {

class TemporizadorWin32;
class ConexaoWin32;

// Each connection attempt reports under a message number of its own, so that a notice still queued for
// a socket closed since (whose handle the system may already have given to the next one) reaches no one.
constexpr UINT kPrimeiraMensagemSoquete = WM_APP + 0x100;
constexpr UINT kMensagensSoquete = 0x1000;

struct Execucao {
  bool bFim = false;
  int iCodigo = 0;
};

// What the event service keeps for one thread.
struct Fio {
  Fio();
  ~Fio();

  HWND hJanela = nullptr;
  std::map<UINT_PTR, TemporizadorWin32*> mTemporizadores;
  UINT_PTR iProximoTemporizador = 1;
  std::map<UINT, ConexaoWin32*> mConexoes;  // by the message number of their current attempt
  UINT iProximaMensagem = 0;
  std::vector<Execucao*> vExecucoes;
  std::optional<int> iEncerramentoPendente;
};

// Made by the thread's first use and destroyed with its LacoEventos. Not a thread_local object with a
// destructor: with MinGW's runtime that one damaged the heap at the program's exit (one block freed over
// and over after main returned, seen under Wine's heap checks).
thread_local Fio* tl_pFio = nullptr;

Fio& FioAtual() {
  if (tl_pFio == nullptr) tl_pFio = new Fio;
  return *tl_pFio;
}

LRESULT CALLBACK ProcedimentoEventos(HWND hJanela, UINT iMensagem, WPARAM wParam, LPARAM lParam);

constexpr wchar_t kClasseEventos[] = L"TefEventos";

Fio::Fio() {
  static std::once_flag registrada;
  std::call_once(registrada, [] {
    WNDCLASSW stClasse{};
    stClasse.lpfnWndProc = ProcedimentoEventos;
    stClasse.hInstance = GetModuleHandleW(nullptr);
    stClasse.lpszClassName = kClasseEventos;
    RegisterClassW(&stClasse);
  });
  hJanela = CreateWindowExW(0, kClasseEventos, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
}

Fio::~Fio() {
  if (hJanela != nullptr) DestroyWindow(hJanela);
}

void IniciaWinsock() {
  static std::once_flag iniciado;
  std::call_once(iniciado, [] {
    WSADATA stDados;
    WSAStartup(MAKEWORD(2, 2), &stDados);
  });
}

class TemporizadorWin32 final : public Temporizador {
 public:
  explicit TemporizadorWin32(std::function<void()> fnAoDisparar)
      : m_fnAoDisparar(std::move(fnAoDisparar)), m_iId(FioAtual().iProximoTemporizador++) {
    FioAtual().mTemporizadores[m_iId] = this;
  }
  ~TemporizadorWin32() override {
    *m_pVivo = false;
    Para();
    FioAtual().mTemporizadores.erase(m_iId);
  }

  void Inicia(int iIntervaloMs) override {
    m_bAtivo = true;
    SetTimer(FioAtual().hJanela, m_iId, static_cast<UINT>(iIntervaloMs > 0 ? iIntervaloMs : USER_TIMER_MINIMUM),
             nullptr);
  }
  void Para() override {
    if (!m_bAtivo) return;
    m_bAtivo = false;
    KillTimer(FioAtual().hJanela, m_iId);
  }

  void Dispara() {
    // A WM_TIMER may still be queued after Para. A shot that comes while the last one still runs (its
    // function runs a loop of its own, such as a message box's) is skipped, as Qt's timers do. The function
    // is copied: it may destroy this timer.
    if (!m_bAtivo || m_bDisparando) return;
    const std::function<void()> fn = m_fnAoDisparar;
    const std::shared_ptr<bool> pVivo = m_pVivo;
    m_bDisparando = true;
    if (fn) fn();
    if (*pVivo) m_bDisparando = false;
  }

 private:
  std::function<void()> m_fnAoDisparar;
  const UINT_PTR m_iId;
  bool m_bAtivo = false;
  bool m_bDisparando = false;
  std::shared_ptr<bool> m_pVivo = std::make_shared<bool>(true);
};

class ConexaoWin32 final : public ConexaoTcp {
 public:
  explicit ConexaoWin32(Eventos eventos) : m_eventos(std::move(eventos)) { IniciaWinsock(); }
  ~ConexaoWin32() override {
    m_eventos = {};
    Fecha();
  }

  void Conecta(const std::string& sHost, std::uint16_t iPorta) override {
    Aborta();
    Fio& fio = FioAtual();
    m_iMensagem = kPrimeiraMensagemSoquete + (fio.iProximaMensagem++ % kMensagensSoquete);
    fio.mConexoes[m_iMensagem] = this;
    m_eEstado = EstadoConexao::Conectando;
    m_vEnderecos.clear();
    m_iEndereco = 0;
    addrinfo stDica{};
    stDica.ai_family = AF_UNSPEC;
    stDica.ai_socktype = SOCK_STREAM;
    stDica.ai_protocol = IPPROTO_TCP;
    addrinfo* pLista = nullptr;
    const std::string sPorta = std::to_string(iPorta);
    const int iErro = getaddrinfo(sHost.c_str(), sPorta.c_str(), &stDica, &pLista);
    if (iErro == 0) {
      for (const addrinfo* p = pLista; p != nullptr; p = p->ai_next) {
        sockaddr_storage stEndereco{};
        std::memcpy(&stEndereco, p->ai_addr, static_cast<std::size_t>(p->ai_addrlen));
        m_vEnderecos.push_back({stEndereco, static_cast<int>(p->ai_addrlen)});
      }
      freeaddrinfo(pLista);
    }
    // Even a failure found now is reported from the loop, as every other event is.
    if (!TentaProximo()) Relata(iErro != 0 ? iErro : WSAHOST_NOT_FOUND);
  }

  void Escreve(std::string_view sDados) override {
    if (m_eEstado != EstadoConexao::Aberta) return;
    m_sSaida.append(sDados);
    Envia();
  }

  void Aborta() override {
    const bool bEraAberta = m_eEstado == EstadoConexao::Aberta;
    Fecha();
    if (bEraAberta && m_eventos.fnAoDesconectar) m_eventos.fnAoDesconectar();
  }

  bool Conectada() const override { return m_eEstado == EstadoConexao::Aberta; }
  bool Fechada() const override { return m_eEstado == EstadoConexao::Fechada; }

  void Notifica(SOCKET iSocket, LPARAM lParam) {
    if (iSocket != m_iSocket) return;
    const int iErro = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
      case FD_CONNECT: AoConectar(iErro); break;
      case FD_READ: Recebe(); break;
      case FD_WRITE: Envia(); break;
      case FD_CLOSE: AoFechar(iErro); break;
      default: break;
    }
  }

 private:
  enum class EstadoConexao { Fechada, Conectando, Aberta };
  struct Endereco {
    sockaddr_storage stEndereco;
    int iTamanho;
  };

  // Starts a non-blocking connection to the next address of the lookup; false when none is left.
  bool TentaProximo() {
    FechaSocket();
    while (m_iEndereco < m_vEnderecos.size()) {
      const Endereco& endereco = m_vEnderecos[m_iEndereco++];
      m_iSocket = socket(endereco.stEndereco.ss_family, SOCK_STREAM, IPPROTO_TCP);
      if (m_iSocket == INVALID_SOCKET) continue;
      WSAAsyncSelect(m_iSocket, FioAtual().hJanela, m_iMensagem, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE);
      if (connect(m_iSocket, reinterpret_cast<const sockaddr*>(&endereco.stEndereco), endereco.iTamanho) == 0 ||
          WSAGetLastError() == WSAEWOULDBLOCK)
        return true;
      FechaSocket();
    }
    return false;
  }

  // A failed attempt, reported from the loop as the system's notice of it.
  void Relata(int iErro) {
    FechaSocket();
    PostMessageW(FioAtual().hJanela, m_iMensagem, static_cast<WPARAM>(INVALID_SOCKET),
                 WSAMAKESELECTREPLY(FD_CONNECT, iErro));
  }

  void AoConectar(int iErro) {
    if (m_eEstado != EstadoConexao::Conectando) return;
    if (iErro != 0) {
      if (m_iSocket != INVALID_SOCKET && TentaProximo()) return;
      Fecha();
      if (m_eventos.fnAoConectar) m_eventos.fnAoConectar(iErro);
      return;
    }
    m_eEstado = EstadoConexao::Aberta;
    if (m_eventos.fnAoConectar) m_eventos.fnAoConectar(0);
  }

  // What has arrived; false when the connection failed or ended (then already reported).
  bool Recebe() {
    if (m_eEstado != EstadoConexao::Aberta) return false;
    char acBuffer[16384];
    const int iLido = recv(m_iSocket, acBuffer, sizeof acBuffer, 0);
    if (iLido > 0) {
      if (m_eventos.fnAoReceber) m_eventos.fnAoReceber(std::string_view(acBuffer, static_cast<std::size_t>(iLido)));
      return true;
    }
    if (iLido < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return false;
    // The end of the stream is followed by FD_CLOSE; an error ends the connection here.
    if (iLido < 0) Falha(WSAGetLastError());
    return false;
  }

  void Envia() {
    while (m_eEstado == EstadoConexao::Aberta && !m_sSaida.empty()) {
      const int iEnviado = send(m_iSocket, m_sSaida.data(), static_cast<int>(m_sSaida.size()), 0);
      if (iEnviado < 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) Falha(WSAGetLastError());
        return;  // the rest leaves on FD_WRITE
      }
      m_sSaida.erase(0, static_cast<std::size_t>(iEnviado));
    }
  }

  void AoFechar(int iErro) {
    if (m_eEstado != EstadoConexao::Aberta) return;
    // What the host sent before closing is handed over first.
    while (Recebe()) {
    }
    if (m_eEstado != EstadoConexao::Aberta) return;
    const bool bFechouSoDoOutroLado = iErro == 0 || iErro == WSAECONNRESET || iErro == WSAECONNABORTED;
    if (!bFechouSoDoOutroLado) {
      Falha(iErro);
      return;
    }
    Aborta();
  }

  void Falha(int iErro) {
    if (m_eventos.fnAoErro) m_eventos.fnAoErro(iErro);
    Aborta();
  }

  void FechaSocket() {
    if (m_iSocket == INVALID_SOCKET) return;
    closesocket(m_iSocket);
    m_iSocket = INVALID_SOCKET;
  }

  void Fecha() {
    FechaSocket();
    if (m_iMensagem != 0) FioAtual().mConexoes.erase(m_iMensagem);
    m_iMensagem = 0;
    m_eEstado = EstadoConexao::Fechada;
    m_sSaida.clear();
  }

  Eventos m_eventos;
  SOCKET m_iSocket = INVALID_SOCKET;
  UINT m_iMensagem = 0;
  EstadoConexao m_eEstado = EstadoConexao::Fechada;
  std::vector<Endereco> m_vEnderecos;
  std::size_t m_iEndereco = 0;
  std::string m_sSaida;
};

LRESULT CALLBACK ProcedimentoEventos(HWND hJanela, UINT iMensagem, WPARAM wParam, LPARAM lParam) {
  Fio& fio = FioAtual();
  if (iMensagem == WM_TIMER) {
    if (const auto it = fio.mTemporizadores.find(wParam); it != fio.mTemporizadores.end()) it->second->Dispara();
    return 0;
  }
  if (iMensagem >= kPrimeiraMensagemSoquete && iMensagem < kPrimeiraMensagemSoquete + kMensagensSoquete) {
    if (const auto it = fio.mConexoes.find(iMensagem); it != fio.mConexoes.end())
      it->second->Notifica(static_cast<SOCKET>(wParam), lParam);
    return 0;
  }
  return DefWindowProcW(hJanela, iMensagem, wParam, lParam);
}

}  // namespace

struct LacoEventos::Estado {};

LacoEventos::LacoEventos(int&, char**) : m_pEstado(std::make_unique<Estado>()) { FioAtual(); }

LacoEventos::~LacoEventos() {
  delete tl_pFio;
  tl_pFio = nullptr;
}

int LacoEventos::Executa() {
  Fio& fio = FioAtual();
  if (fio.iEncerramentoPendente) {
    const int iCodigo = *fio.iEncerramentoPendente;
    fio.iEncerramentoPendente.reset();
    return iCodigo;
  }
  Execucao execucao;
  fio.vExecucoes.push_back(&execucao);
  MSG stMensagem;
  while (!execucao.bFim) {
    const BOOL iObtida = GetMessageW(&stMensagem, nullptr, 0, 0);
    if (iObtida <= 0) {
      // WM_QUIT ends every run, the outer ones too.
      if (iObtida == 0) PostQuitMessage(static_cast<int>(stMensagem.wParam));
      execucao.iCodigo = static_cast<int>(stMensagem.wParam);
      break;
    }
    const HWND hAtiva = GetActiveWindow();
    if (hAtiva != nullptr && IsDialogMessageW(hAtiva, &stMensagem)) continue;
    TranslateMessage(&stMensagem);
    DispatchMessageW(&stMensagem);
  }
  fio.vExecucoes.pop_back();
  return execucao.iCodigo;
}

void LacoEventos::Encerra(int iCodigo) {
  Fio& fio = FioAtual();
  if (fio.vExecucoes.empty()) {
    fio.iEncerramentoPendente = iCodigo;
    return;
  }
  fio.vExecucoes.back()->bFim = true;
  fio.vExecucoes.back()->iCodigo = iCodigo;
  // GetMessage waits for a message; this one only wakes it.
  PostMessageW(fio.hJanela, WM_NULL, 0, 0);
}

std::unique_ptr<Temporizador> NovoTemporizador(std::function<void()> fnAoDisparar) {
  return std::make_unique<TemporizadorWin32>(std::move(fnAoDisparar));
}

std::unique_ptr<ConexaoTcp> NovaConexaoTcp(ConexaoTcp::Eventos eventos) {
  return std::make_unique<ConexaoWin32>(std::move(eventos));
}

}  // namespace plataforma
