// Linux only: this tool stands for a device on the machine that runs the tests.
#include "ferramentas/PinpadVirtual/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "plataforma/erro_sistema.h"

namespace pinpadvirtual {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void FalharSistema(const std::string& sOQue) {
  throw std::runtime_error(sOQue + ": " + plataforma::TextoErroSistema(errno));
}

void CriarLink(const std::string& sDispositivo, const std::string& sCaminhoLink) {
  const fs::path link(sCaminhoLink);
  std::error_code erro;
  const fs::file_status stEstado = fs::symlink_status(link, erro);
  if (fs::exists(stEstado) && !fs::is_symlink(stEstado))
    throw std::runtime_error(sCaminhoLink + " já existe e não é um link");
  // The new link takes the old one's place in one step, so a host never finds the name missing.
  fs::path temporario = link;
  temporario += ".novo-" + std::to_string(getpid());
  fs::remove(temporario, erro);
  fs::create_symlink(sDispositivo, temporario, erro);
  if (!erro) fs::rename(temporario, link, erro);
  if (erro) {
    fs::remove(temporario);
    throw std::runtime_error("não foi possível criar o link " + sCaminhoLink + ": " + erro.message());
  }
}

}  // namespace

PseudoTerminal::PseudoTerminal(const std::string& sCaminhoLink) : m_sCaminhoLink(sCaminhoLink) {
  try {
    m_iMestre = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_iMestre < 0) FalharSistema("posix_openpt");
    if (fcntl(m_iMestre, F_SETFD, FD_CLOEXEC) != 0 || fcntl(m_iMestre, F_SETFL, O_NONBLOCK) != 0)
      FalharSistema("fcntl");
    if (grantpt(m_iMestre) != 0 || unlockpt(m_iMestre) != 0) FalharSistema("grantpt/unlockpt");
    char acNome[PATH_MAX] = {};
    if (ptsname_r(m_iMestre, acNome, sizeof acNome) != 0) FalharSistema("ptsname_r");
    m_sDispositivo = acNome;

    m_iEscravo = open(acNome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_iEscravo < 0) FalharSistema("open " + m_sDispositivo);
    // Raw on the slave side: no echo, no line editing, no translation, so the host's bytes and the
    // PIN pad's bytes cross unchanged even before the host sets the line up.
    termios stTermios{};
    if (tcgetattr(m_iEscravo, &stTermios) != 0) FalharSistema("tcgetattr");
    cfmakeraw(&stTermios);
    cfsetispeed(&stTermios, B19200);
    cfsetospeed(&stTermios, B19200);
    if (tcsetattr(m_iEscravo, TCSANOW, &stTermios) != 0) FalharSistema("tcsetattr");

    if (pipe2(m_aiDespertador, O_CLOEXEC | O_NONBLOCK) != 0) FalharSistema("pipe2");
    m_iObservador = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_iObservador < 0) FalharSistema("inotify_init1");
    if (inotify_add_watch(m_iObservador, acNome, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
      FalharSistema("inotify_add_watch " + m_sDispositivo);

    CriarLink(m_sDispositivo, m_sCaminhoLink);
  } catch (...) {
    Fechar();
    throw;
  }
}

PseudoTerminal::~PseudoTerminal() {
  std::error_code erro;
  if (fs::read_symlink(m_sCaminhoLink, erro) == fs::path(m_sDispositivo)) fs::remove(m_sCaminhoLink, erro);
  Fechar();
}

void PseudoTerminal::Fechar() {
  for (int* piDescritor : {&m_iObservador, &m_aiDespertador[0], &m_aiDespertador[1], &m_iEscravo, &m_iMestre}) {
    if (*piDescritor >= 0) close(*piDescritor);
    *piDescritor = -1;
  }
}

PseudoTerminal::Eventos PseudoTerminal::Aguardar(std::int64_t iLimiteUs, bool bQuerEscrever) {
  pollfd astEspera[3] = {
      {m_aiDespertador[0], POLLIN, 0},
      {m_iMestre, static_cast<short>(POLLIN | (bQuerEscrever ? POLLOUT : 0)), 0},
      {m_iObservador, POLLIN, 0},
  };
  Eventos stEventos;
  // ppoll: the wire's pace needs finer waits than poll's whole milliseconds.
  timespec stLimite{static_cast<time_t>(iLimiteUs / 1000000), static_cast<long>(iLimiteUs % 1000000) * 1000};
  if (ppoll(astEspera, 3, iLimiteUs < 0 ? nullptr : &stLimite, nullptr) <= 0) return stEventos;
  if (astEspera[0].revents & POLLIN) {
    char acDescarte[64];
    while (read(m_aiDespertador[0], acDescarte, sizeof acDescarte) > 0) {
    }
  }
  if (astEspera[2].revents & POLLIN) AtenderAberturas();
  stEventos.bLeitura = (astEspera[1].revents & POLLIN) != 0;
  stEventos.bEscrita = (astEspera[1].revents & POLLOUT) != 0;
  return stEventos;
}

void PseudoTerminal::Despertar() {
  const char cSinal = 1;
  [[maybe_unused]] ssize_t iIgnorado = write(m_aiDespertador[1], &cSinal, 1);
}

// A host that opens the port exclusive (as the serial layer does, like Windows) leaves the mark on the
// line when it closes, because our own slave descriptor keeps the line alive; with the mark left, only
// root could open the port again. So when the last host descriptor is gone the mark goes, and so does
// what the host left unread.
void PseudoTerminal::AtenderAberturas() {
  alignas(inotify_event) char acEventos[4096];
  bool bFechou = false;
  for (;;) {
    const ssize_t iLidos = read(m_iObservador, acEventos, sizeof acEventos);
    if (iLidos <= 0) break;
    for (ssize_t i = 0; i < iLidos;) {
      const auto* pEvento = reinterpret_cast<const inotify_event*>(acEventos + i);
      if (pEvento->mask & IN_OPEN) ++m_iAberturasHost;
      if (pEvento->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
        if (m_iAberturasHost > 0) --m_iAberturasHost;
        bFechou = true;
      }
      i += static_cast<ssize_t>(sizeof(inotify_event) + pEvento->len);
    }
  }
  if (bFechou && m_iAberturasHost == 0) {
    ioctl(m_iEscravo, TIOCNXCL);
    tcflush(m_iEscravo, TCIFLUSH);
  }
}

long PseudoTerminal::Ler(char* pDestino, std::size_t iMax) {
  const ssize_t iLidos = read(m_iMestre, pDestino, iMax);
  if (iLidos >= 0) return static_cast<long>(iLidos);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;
}

long PseudoTerminal::Escrever(const char* pOrigem, std::size_t iTam) {
  // With no host on the line the bytes go nowhere, as on a cable with nobody at the other end; kept in
  // the line, they would reach the next host that opens the port.
  // A host that opened a moment ago may not have been noticed yet.
  if (m_iAberturasHost == 0) AtenderAberturas();
  if (m_iAberturasHost == 0) return static_cast<long>(iTam);
  const ssize_t iEscritos = write(m_iMestre, pOrigem, iTam);
  if (iEscritos >= 0) return static_cast<long>(iEscritos);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;
}

}  // namespace pinpadvirtual
