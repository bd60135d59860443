#include "plataforma/serial.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace plataforma {

// The I/O thread's wait for a byte is a read of one byte kept pending on the port (overlapped), waited for
// together with the wake-up event: the system wakes the thread when a byte arrives, so an idle port costs
// no processor time. Every other read asks only for the bytes already waiting, so Ler never waits, and
// takes them all at once into a buffer of the port: a caller that reads byte by byte costs one system
// call per burst, not per byte.
struct PortaSerial::Estado {
  HANDLE hPorta = INVALID_HANDLE_VALUE;
  HANDLE hDespertar = nullptr;   // auto-reset event set by Despertar
  OVERLAPPED stEspera{};         // the pending one-byte read; its event is manual-reset
  bool bEsperaPendente = false;  // the port's user thread alone touches the fields from here on
  std::uint8_t cAntecipado = 0;  // where the pending one-byte read puts its byte
  std::array<std::uint8_t, 4096> acRecebidos{};  // bytes taken from the driver, not yet handed out
  std::size_t iInicio = 0;       // acRecebidos[iInicio, iFim) are waiting
  std::size_t iFim = 0;
  OVERLAPPED stTransferencia{};  // reads of waiting bytes and writes, each finished before the call returns
  bool bDesligada = false;

  // Takes the result of the pending one-byte read when it has ended (bEsperar: waits for it to end).
  void ConcluirEspera(bool bEsperar);
  // Starts the one-byte read unless one is pending or a byte is already held.
  void IniciarEspera();
  // How many bytes are waiting in the driver, or -1 when the port failed.
  long BytesEsperando();
  // Moves the bytes waiting in the driver into the buffer, when it is empty.
  void Encher();
  bool TemBytes() const { return iInicio < iFim; }

  ~Estado() {
    if (hPorta != INVALID_HANDLE_VALUE) {
      if (bEsperaPendente) {
        DWORD iLidos = 0;
        CancelIoEx(hPorta, &stEspera);
        GetOverlappedResult(hPorta, &stEspera, &iLidos, TRUE);
      }
      CloseHandle(hPorta);
    }
    for (HANDLE h : {hDespertar, stEspera.hEvent, stTransferencia.hEvent})
      if (h != nullptr) CloseHandle(h);
  }
};

namespace {

constexpr DWORD TAM_FILA_DRIVER = 1024;

bool VelocidadeAceita(std::uint32_t iBaud) {
  for (std::uint32_t iAceita : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u})
    if (iBaud == iAceita) return true;
  return false;
}

BYTE ParidadeDcb(Paridade eParidade) {
  switch (eParidade) {
    case Paridade::Impar: return ODDPARITY;
    case Paridade::Par: return EVENPARITY;
    default: return NOPARITY;
  }
}

BYTE BitsParadaDcb(BitsParada eBits) {
  switch (eBits) {
    case BitsParada::UmEMeio: return ONE5STOPBITS;
    case BitsParada::Dois: return TWOSTOPBITS;
    default: return ONESTOPBIT;
  }
}

// The same choices as the POSIX side: raw bytes, no hardware or software flow control, DTR and RTS on,
// parity checked only when there is parity, nothing replaced; reads and writes with the limits of the
// contract.
bool Configurar(HANDLE hPorta, const ParametrosSerial& stParametros) {
  if (!VelocidadeAceita(stParametros.iBaud)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // The driver's queues: 1024 bytes each way, as the PIN pad libraries always asked for (a response
  // frame fits many times over; the port's own buffer takes a burst in one read).
  if (!SetupComm(hPorta, TAM_FILA_DRIVER, TAM_FILA_DRIVER)) return false;
  DCB stDcb{};
  stDcb.DCBlength = sizeof stDcb;
  if (!GetCommState(hPorta, &stDcb)) return false;
  stDcb.BaudRate = stParametros.iBaud;
  stDcb.ByteSize = static_cast<BYTE>(stParametros.iBitsDados);
  stDcb.Parity = ParidadeDcb(stParametros.eParidade);
  stDcb.StopBits = BitsParadaDcb(stParametros.eBitsParada);
  stDcb.fBinary = TRUE;
  stDcb.fParity = stParametros.eParidade != Paridade::Nenhuma;
  stDcb.fOutxCtsFlow = FALSE;
  stDcb.fOutxDsrFlow = FALSE;
  stDcb.fDtrControl = DTR_CONTROL_ENABLE;
  stDcb.fDsrSensitivity = FALSE;
  stDcb.fTXContinueOnXoff = TRUE;
  stDcb.fOutX = FALSE;
  stDcb.fInX = FALSE;
  stDcb.fErrorChar = FALSE;
  stDcb.fNull = FALSE;
  stDcb.fRtsControl = RTS_CONTROL_ENABLE;
  stDcb.fAbortOnError = FALSE;
  if (!SetCommState(hPorta, &stDcb)) return false;
  // Reads: no time limit of their own (each asks only for what is waiting, or for the one byte of the
  // wait). Writes: 2000 ms plus 100 ms per byte.
  COMMTIMEOUTS stLimites{};
  stLimites.WriteTotalTimeoutMultiplier = 100;
  stLimites.WriteTotalTimeoutConstant = 2000;
  if (!SetCommTimeouts(hPorta, &stLimites)) return false;
  PurgeComm(hPorta, PURGE_RXCLEAR | PURGE_TXCLEAR);
  return true;
}

// Errors of a transfer that mean the device went away rather than that the call was cancelled.
bool ErroDeDesligamento(DWORD iErro) { return iErro != ERROR_OPERATION_ABORTED && iErro != ERROR_SEM_TIMEOUT; }

}  // namespace

std::string PortaSerial::CaminhoDispositivo(std::string_view sNome) { return "\\\\.\\" + std::string(sNome); }

std::unique_ptr<PortaSerial> PortaSerial::Abrir(std::string_view sNome, const ParametrosSerial& stParametros,
                                                int& iErro) {
  auto pEstado = std::make_unique<Estado>();
  const std::string sCaminho = CaminhoDispositivo(sNome);
  // No sharing: Windows gives the port to one user only.
  pEstado->hPorta = CreateFileA(sCaminho.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
  if (pEstado->hPorta == INVALID_HANDLE_VALUE) {
    iErro = static_cast<int>(GetLastError());
    return nullptr;
  }
  pEstado->hDespertar = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  pEstado->stEspera.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  pEstado->stTransferencia.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (pEstado->hDespertar == nullptr || pEstado->stEspera.hEvent == nullptr ||
      pEstado->stTransferencia.hEvent == nullptr || !Configurar(pEstado->hPorta, stParametros)) {
    iErro = static_cast<int>(GetLastError());
    return nullptr;
  }
  iErro = 0;
  return std::unique_ptr<PortaSerial>(new PortaSerial(std::move(pEstado)));
}

PortaSerial::PortaSerial(std::unique_ptr<Estado> pEstado) : m_pEstado(std::move(pEstado)) {}

PortaSerial::~PortaSerial() = default;

void PortaSerial::Estado::ConcluirEspera(bool bEsperar) {
  if (!bEsperaPendente) return;
  DWORD iLidos = 0;
  if (GetOverlappedResult(hPorta, &stEspera, &iLidos, bEsperar ? TRUE : FALSE)) {
    bEsperaPendente = false;
    if (iLidos == 1) {
      acRecebidos[0] = cAntecipado;
      iInicio = 0;
      iFim = 1;
    }
    return;
  }
  const DWORD iErro = GetLastError();
  if (iErro == ERROR_IO_INCOMPLETE) return;
  bEsperaPendente = false;
  if (ErroDeDesligamento(iErro)) bDesligada = true;
}

void PortaSerial::Estado::IniciarEspera() {
  if (bEsperaPendente || TemBytes() || bDesligada) return;
  ResetEvent(stEspera.hEvent);
  if (ReadFile(hPorta, &cAntecipado, 1, nullptr, &stEspera) || GetLastError() == ERROR_IO_PENDING) {
    bEsperaPendente = true;
    ConcluirEspera(false);
    return;
  }
  if (ErroDeDesligamento(GetLastError())) bDesligada = true;
}

long PortaSerial::Estado::BytesEsperando() {
  DWORD iErros = 0;
  COMSTAT stSituacao{};
  if (!ClearCommError(hPorta, &iErros, &stSituacao)) return -1;
  return static_cast<long>(stSituacao.cbInQue);
}

void PortaSerial::Estado::Encher() {
  // While the one-byte read is still pending nothing has arrived: it takes the first byte that does.
  ConcluirEspera(false);
  if (bEsperaPendente || bDesligada) return;
  if (!TemBytes()) iInicio = iFim = 0;
  const long iEsperando = BytesEsperando();
  const DWORD iPedir =
      static_cast<DWORD>(std::min<std::size_t>(iEsperando > 0 ? static_cast<std::size_t>(iEsperando) : 0,
                                               acRecebidos.size() - iFim));
  if (iPedir == 0) return;
  DWORD iAgora = 0;
  ResetEvent(stTransferencia.hEvent);
  if (!ReadFile(hPorta, acRecebidos.data() + iFim, iPedir, nullptr, &stTransferencia) &&
      GetLastError() != ERROR_IO_PENDING) {
    if (ErroDeDesligamento(GetLastError())) bDesligada = true;
    return;
  }
  if (!GetOverlappedResult(hPorta, &stTransferencia, &iAgora, TRUE) && ErroDeDesligamento(GetLastError()))
    bDesligada = true;
  iFim += iAgora;
}

long PortaSerial::Ler(std::uint8_t* pDestino, std::size_t iMax) {
  auto& stEstado = *m_pEstado;
  if (iMax == 0) return 0;
  if (!stEstado.TemBytes()) stEstado.Encher();
  const std::size_t iCopiar = std::min(iMax, stEstado.iFim - stEstado.iInicio);
  std::copy_n(stEstado.acRecebidos.data() + stEstado.iInicio, iCopiar, pDestino);
  stEstado.iInicio += iCopiar;
  return static_cast<long>(iCopiar);
}

long PortaSerial::Escrever(const std::uint8_t* pOrigem, std::size_t iTamanho) {
  auto& stEstado = *m_pEstado;
  if (iTamanho == 0) return 0;
  // A line that hung up takes nothing: the failure comes at once, not after the write's time limit.
  stEstado.ConcluirEspera(false);
  if (stEstado.bDesligada) return -1;
  // The port's write time limit (2000 ms plus 100 ms per byte) ends a write that the line does not take.
  DWORD iEscritos = 0;
  ResetEvent(stEstado.stTransferencia.hEvent);
  if (!WriteFile(stEstado.hPorta, pOrigem, static_cast<DWORD>(iTamanho), nullptr, &stEstado.stTransferencia) &&
      GetLastError() != ERROR_IO_PENDING) {
    if (ErroDeDesligamento(GetLastError())) stEstado.bDesligada = true;
    return -1;
  }
  if (!GetOverlappedResult(stEstado.hPorta, &stEstado.stTransferencia, &iEscritos, TRUE) &&
      ErroDeDesligamento(GetLastError()))
    stEstado.bDesligada = true;
  return iEscritos == 0 ? -1 : static_cast<long>(iEscritos);
}

bool PortaSerial::AguardarLeitura(std::uint32_t iMs) {
  auto& stEstado = *m_pEstado;
  const bool bJaDesligada = stEstado.bDesligada;
  stEstado.ConcluirEspera(false);
  stEstado.IniciarEspera();
  // The line hung up just now (the read could not even start): this wait ends with it.
  if (stEstado.bDesligada && !bJaDesligada) return false;
  bool bPronto = stEstado.TemBytes();
  if (!bPronto) {
    // A line that hung up has nothing to wait for but the wake-up.
    HANDLE ahEventos[2] = {stEstado.hDespertar, stEstado.stEspera.hEvent};
    const DWORD iQuantos = stEstado.bEsperaPendente ? 2 : 1;
    const DWORD iResultado =
        WaitForMultipleObjects(iQuantos, ahEventos, FALSE, iMs == ESPERA_SEM_LIMITE ? INFINITE : iMs);
    if (iResultado == WAIT_OBJECT_0 + 1) {
      stEstado.ConcluirEspera(true);
      bPronto = stEstado.TemBytes();
    }
  }
  // A wake-up that came with the byte is spent with it, as one wait ends for both.
  WaitForSingleObject(stEstado.hDespertar, 0);
  return bPronto && !stEstado.bDesligada;
}

bool PortaSerial::Desligada() const { return m_pEstado->bDesligada; }

void PortaSerial::Despertar() { SetEvent(m_pEstado->hDespertar); }

}  // namespace plataforma
