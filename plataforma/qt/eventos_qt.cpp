// The event service on Qt's core and network: the program's QCoreApplication (or the QApplication of a
// window), QEventLoop for each run, QTimer and QTcpSocket.
#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <vector>

#include "plataforma/eventos.h"

namespace plataforma {

namespace {

// The runs of this thread, innermost last, and an end asked for before any run started.
thread_local std::vector<QEventLoop*> tl_vExecucoes;
thread_local std::optional<int> tl_iEncerramentoPendente;

// The timer repeats at its interval until Para is called; Inicia on a running one starts the count
// again.
class TemporizadorQt final : public Temporizador {
 public:
  explicit TemporizadorQt(std::function<void()> fnAoDisparar) {
    QObject::connect(&m_timer, &QTimer::timeout, std::move(fnAoDisparar));
  }
  void Inicia(int iIntervaloMs) override { m_timer.start(iIntervaloMs); }
  void Para() override { m_timer.stop(); }

 private:
  QTimer m_timer;
};

// Turns the socket's signals into the caller's callbacks, each of which may be empty. m_bAberta
// remembers whether the connection was made, which decides how a later error is reported.
class ConexaoQt final : public ConexaoTcp {
 public:
  explicit ConexaoQt(Eventos eventos) : m_eventos(std::move(eventos)) {
    QObject::connect(&m_socket, &QTcpSocket::connected, [this] {
      m_bAberta = true;
      if (m_eventos.fnAoConectar) m_eventos.fnAoConectar(0);
    });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
      // The callback gets a view into this local buffer, valid only during the call; a receiver
      // that needs the bytes later must copy them.
      const QByteArray dados = m_socket.readAll();
      if (m_eventos.fnAoReceber && !dados.isEmpty())
        m_eventos.fnAoReceber(std::string_view(dados.constData(), static_cast<std::size_t>(dados.size())));
    });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] {
      m_bAberta = false;
      if (m_eventos.fnAoDesconectar) m_eventos.fnAoDesconectar();
    });
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError eErro) {
      // Qt numbers its errors from 0 (the refused connection); the status of a failed attempt is never 0.
      const int iErro = static_cast<int>(eErro) + 1;
      // Before the connection opens, an error is the result of the attempt: a refusal, 0 in Qt,
      // arrives as fnAoConectar(1). Afterwards it goes to fnAoErro, except the remote side
      // closing, which the disconnected signal reports.
      if (!m_bAberta) {
        if (m_eventos.fnAoConectar) m_eventos.fnAoConectar(iErro);
      } else if (eErro != QAbstractSocket::RemoteHostClosedError && m_eventos.fnAoErro) {
        m_eventos.fnAoErro(iErro);
      }
    });
  }
  ~ConexaoQt() override {
    // Cleared first because abort emits disconnected on an open connection, and the owner must not
    // be called back while it destroys this object.
    m_eventos = {};
    m_socket.abort();
  }

  void Conecta(const std::string& sHost, std::uint16_t iPorta) override {
    // Drops any earlier connection or attempt; if one was open, fnAoDesconectar runs before the
    // new attempt starts.
    m_socket.abort();
    m_socket.connectToHost(QString::fromLatin1(sHost.c_str()), iPorta);
  }
  void Escreve(std::string_view sDados) override {
    if (!sDados.empty() && Conectada()) m_socket.write(sDados.data(), static_cast<qint64>(sDados.size()));
  }
  void Aborta() override { m_socket.abort(); }
  bool Conectada() const override { return m_socket.state() == QAbstractSocket::ConnectedState; }
  bool Fechada() const override { return m_socket.state() == QAbstractSocket::UnconnectedState; }

 private:
  Eventos m_eventos;
  QTcpSocket m_socket;
  bool m_bAberta = false;
};

}  // namespace

struct LacoEventos::Estado {
  std::optional<QCoreApplication> aplicacao;
};

// Qt keeps the reference to iArgc and the ppArgv pointer, so both must outlive the application
// object made here.
LacoEventos::LacoEventos(int& iArgc, char** ppArgv) : m_pEstado(std::make_unique<Estado>()) {
  // A window program has made its QApplication already.
  if (QCoreApplication::instance() == nullptr) m_pEstado->aplicacao.emplace(iArgc, ppArgv);
}

LacoEventos::~LacoEventos() = default;

int LacoEventos::Executa() {
  // An end asked for earlier is used up by this run, which returns at once: Encerra(3) and then
  // Executa() gives 3 without handling events, and the next Executa() runs normally.
  if (tl_iEncerramentoPendente) {
    const int iCodigo = *tl_iEncerramentoPendente;
    tl_iEncerramentoPendente.reset();
    return iCodigo;
  }
  QEventLoop laco;
  // The pointer is to a local loop, so it must leave the list before this function returns. Nested
  // runs end in reverse order, which keeps the innermost at the back.
  tl_vExecucoes.push_back(&laco);
  const int iCodigo = laco.exec();
  tl_vExecucoes.pop_back();
  return iCodigo;
}

void LacoEventos::Encerra(int iCodigo) {
  // Only the innermost run of the calling thread ends; outer ones go on. With none running the
  // code is kept, and a second call before Executa replaces it.
  if (tl_vExecucoes.empty())
    tl_iEncerramentoPendente = iCodigo;
  else
    tl_vExecucoes.back()->exit(iCodigo);
}

std::unique_ptr<Temporizador> NovoTemporizador(std::function<void()> fnAoDisparar) {
  return std::make_unique<TemporizadorQt>(std::move(fnAoDisparar));
}

std::unique_ptr<ConexaoTcp> NovaConexaoTcp(ConexaoTcp::Eventos eventos) {
  return std::make_unique<ConexaoQt>(std::move(eventos));
}

}  // namespace plataforma
