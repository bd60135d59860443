#include "plataforma/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "plataforma/chamadas_sistema.h"
#include "plataforma/relogio.h"

namespace plataforma {

struct PortaSerial::Estado {
  int iDescritor = -1;
  int aiDespertador[2] = {-1, -1};  // pipe written by Despertar, watched by AguardarLeitura
  bool bDesligada = false;          // the line hung up; the port's user thread alone sets and reads it
  // What one read took from the line and Ler has not handed out yet: a caller that reads byte by byte
  // costs one system call per burst, not one per byte. The port's user thread alone touches them.
  std::array<std::uint8_t, 4096> acRecebidos{};
  std::size_t iInicio = 0;  // acRecebidos[iInicio, iFim) are waiting
  std::size_t iFim = 0;
  bool TemBytes() const { return iInicio < iFim; }

  ~Estado() {
    if (iDescritor >= 0) {
      // The exclusive mode belongs to the terminal, not to this descriptor: clear it so the port can be
      // opened again by whoever comes next.
      ioctl(iDescritor, TIOCNXCL);
      Chamadas().pFechar(iDescritor);
    }
    for (int iPonta : aiDespertador)
      if (iPonta >= 0) Chamadas().pFechar(iPonta);
  }
};

namespace {

speed_t VelocidadeTermios(std::uint32_t iBaud) {
  switch (iBaud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

tcflag_t BitsDadosTermios(int iBits) {
  switch (iBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

// Raw 8N1-style settings of the port, with the same choices as the Windows DCB of this system: no
// hardware or software flow control, parity checked only when there is parity, nothing replaced.
bool Configurar(int iDescritor, const ParametrosSerial& stParametros) {
  termios stTermios{};
  if (tcgetattr(iDescritor, &stTermios) != 0) return false;
  cfmakeraw(&stTermios);
  const speed_t iVelocidade = VelocidadeTermios(stParametros.iBaud);
  if (iVelocidade == B0) {
    errno = EINVAL;
    return false;
  }
  cfsetispeed(&stTermios, iVelocidade);
  cfsetospeed(&stTermios, iVelocidade);
  stTermios.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  stTermios.c_cflag |= BitsDadosTermios(stParametros.iBitsDados) | CLOCAL | CREAD;
  if (stParametros.eParidade != Paridade::Nenhuma) {
    stTermios.c_cflag |= PARENB;
    if (stParametros.eParidade == Paridade::Impar) stTermios.c_cflag |= PARODD;
    stTermios.c_iflag |= INPCK;
  }
  if (stParametros.eBitsParada != BitsParada::Um) stTermios.c_cflag |= CSTOPB;
  stTermios.c_iflag &= ~(IXON | IXOFF | IXANY);
  stTermios.c_cc[VMIN] = 0;
  stTermios.c_cc[VTIME] = 0;
  if (Chamadas().pConfigurarTerminal(iDescritor, TCSANOW, &stTermios) != 0) return false;
  // DTR and RTS on. A pseudo-terminal has no modem lines and refuses this, which is harmless.
  int iLinhas = TIOCM_DTR | TIOCM_RTS;
  ioctl(iDescritor, TIOCMBIS, &iLinhas);
  return true;
}

}  // namespace

std::string PortaSerial::CaminhoDispositivo(std::string_view sNome) {
  // With the folder named, the ports are its entries and nothing else: a name missing there is no port,
  // never the machine's own serial port of that number.
  if (const char* pcPasta = std::getenv("PORTAS_SERIAIS"); pcPasta != nullptr && *pcPasta != '\0') {
    return (std::filesystem::path(pcPasta) / std::string(sNome)).string();
  }
  unsigned iNumero = 0;
  if (sNome.size() > 3 && sNome.substr(0, 3) == "COM") {
    const auto* pcInicio = sNome.data() + 3;
    const auto* pcFim = sNome.data() + sNome.size();
    auto [pcParou, erro] = std::from_chars(pcInicio, pcFim, iNumero);
    if (erro == std::errc() && pcParou == pcFim && iNumero >= 1) return "/dev/ttyS" + std::to_string(iNumero - 1);
  }
  return std::string(sNome);
}

std::unique_ptr<PortaSerial> PortaSerial::Abrir(std::string_view sNome, const ParametrosSerial& stParametros,
                                                int& iErro) {
  auto pEstado = std::make_unique<Estado>();
  const std::string sCaminho = CaminhoDispositivo(sNome);
  pEstado->iDescritor = Chamadas().pAbrir(sCaminho.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
  // Windows opens a port for one user only; flock and exclusive mode keep a second program out here.
  if (pEstado->iDescritor < 0 || flock(pEstado->iDescritor, LOCK_EX | LOCK_NB) != 0 ||
      !Configurar(pEstado->iDescritor, stParametros) || pipe2(pEstado->aiDespertador, O_CLOEXEC | O_NONBLOCK) != 0) {
    iErro = errno;
    return nullptr;
  }
  ioctl(pEstado->iDescritor, TIOCEXCL);
  iErro = 0;
  return std::unique_ptr<PortaSerial>(new PortaSerial(std::move(pEstado)));
}

PortaSerial::PortaSerial(std::unique_ptr<Estado> pEstado) : m_pEstado(std::move(pEstado)) {}

PortaSerial::~PortaSerial() = default;

long PortaSerial::Ler(std::uint8_t* pDestino, std::size_t iMax) {
  auto& stEstado = *m_pEstado;
  if (iMax == 0) return 0;
  if (!stEstado.TemBytes()) {
    const long iLidos = Chamadas().pLer(stEstado.iDescritor, stEstado.acRecebidos.data(), stEstado.acRecebidos.size());
    if (iLidos < 0) {
      // EIO: the device went away (a hung-up line itself reads as empty, which VMIN 0 also gives a quiet
      // one; the wait tells those apart). For the reader either is a silent line.
      if (errno == EIO) stEstado.bDesligada = true;
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == EIO) return 0;
      return -1;
    }
    stEstado.iInicio = 0;
    stEstado.iFim = static_cast<std::size_t>(iLidos);
  }
  const std::size_t iCopiar = std::min(iMax, stEstado.iFim - stEstado.iInicio);
  std::copy_n(stEstado.acRecebidos.data() + stEstado.iInicio, iCopiar, pDestino);
  stEstado.iInicio += iCopiar;
  return static_cast<long>(iCopiar);
}

long PortaSerial::Escrever(const std::uint8_t* pOrigem, std::size_t iTamanho) {
  const std::uint32_t iLimite = 2000u + 100u * static_cast<std::uint32_t>(iTamanho);
  const std::uint32_t iInicio = TickMs();
  std::size_t iEscritos = 0;
  while (iEscritos < iTamanho) {
    const long iAgora = Chamadas().pEscrever(m_pEstado->iDescritor, pOrigem + iEscritos, iTamanho - iEscritos);
    if (iAgora > 0) {
      iEscritos += static_cast<std::size_t>(iAgora);
      continue;
    }
    if (iAgora < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      if (errno == EIO) m_pEstado->bDesligada = true;
      break;
    }
    const std::uint32_t iPassou = TickMs() - iInicio;
    if (iPassou >= iLimite) break;
    pollfd stEspera{m_pEstado->iDescritor, POLLOUT, 0};
    poll(&stEspera, 1, static_cast<int>(iLimite - iPassou));
  }
  if (iEscritos == 0 && iTamanho > 0) return -1;
  return static_cast<long>(iEscritos);
}

bool PortaSerial::AguardarLeitura(std::uint32_t iMs) {
  // Bytes already taken from the line are waiting: no need to ask the system.
  if (m_pEstado->TemBytes()) return true;
  const int iLimite = iMs == ESPERA_SEM_LIMITE ? -1 : static_cast<int>(std::min<std::uint32_t>(iMs, INT_MAX));
  pollfd astEspera[2] = {{m_pEstado->aiDespertador[0], POLLIN, 0}, {m_pEstado->iDescritor, POLLIN, 0}};
  // A line that hung up is always "ready" (poll reports it at once, for ever) and has nothing to read:
  // only the wake-up pipe is worth a wait then.
  const nfds_t iQuantos = m_pEstado->bDesligada ? 1 : 2;
  const int iProntos = poll(astEspera, iQuantos, iLimite);
  if (iProntos > 0 && iQuantos == 2 && (astEspera[1].revents & (POLLHUP | POLLERR))) m_pEstado->bDesligada = true;
  if (iProntos > 0 && (astEspera[0].revents & POLLIN)) {
    std::uint8_t acDescarte[64];
    while (Chamadas().pLer(m_pEstado->aiDespertador[0], acDescarte, sizeof acDescarte) > 0) {
    }
  }
  return iProntos > 0 && !m_pEstado->bDesligada && (astEspera[1].revents & POLLIN) != 0;
}

bool PortaSerial::Desligada() const { return m_pEstado->bDesligada; }

void PortaSerial::Despertar() {
  const std::uint8_t cSinal = 1;
  Chamadas().pEscrever(m_pEstado->aiDespertador[1], &cSinal, 1);
}

}  // namespace plataforma
