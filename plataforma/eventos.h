// Timers, a TCP client and the event loop that runs them, for programs whose work happens event by event
// on one thread, as a window's timer and socket components work: each event is delivered on the thread
// that made the object, from that thread's event loop, never from another thread.
//
// Linux: Qt's core and network (QTimer, QTcpSocket, QEventLoop). Windows: the thread's message loop, a
// message-only window, SetTimer and a non-blocking socket that reports through WSAAsyncSelect.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plataforma {

// The event loop of the calling thread. One LacoEventos is made at the start of the program (or of a test
// program), before any timer or connection, and lives as long as they do.
class LacoEventos {
 public:
  LacoEventos(int& iArgc, char** ppArgv);
  ~LacoEventos();
  LacoEventos(const LacoEventos&) = delete;
  LacoEventos& operator=(const LacoEventos&) = delete;

  // Delivers events until Encerra; its value. Runs may nest (a modal box runs one of its own): Encerra
  // ends the innermost.
  static int Executa();
  static void Encerra(int iCodigo);

 private:
  struct Estado;
  std::unique_ptr<Estado> m_pEstado;
};

// A timer that calls its function every iIntervaloMs from the loop, until stopped.
class Temporizador {
 public:
  virtual ~Temporizador() = default;
  // (Re)starts the count from now.
  virtual void Inicia(int iIntervaloMs) = 0;
  virtual void Para() = 0;
};
std::unique_ptr<Temporizador> NovoTemporizador(std::function<void()> fnAoDisparar);

// A TCP client connection. Events, all from the loop:
//   fnAoConectar(0) when the connection opens; fnAoConectar(n), n the system's non-zero error, when the
//   attempt fails (the address does not resolve, the host refuses, the attempt times out);
//   fnAoReceber with the bytes as they arrive;
//   fnAoErro(n) on an error of an open connection other than the host closing it;
//   fnAoDesconectar once an open connection has closed, whether the host closed it, an error did, or
//   Aborta.
class ConexaoTcp {
 public:
  struct Eventos {
    std::function<void(int iErro)> fnAoConectar;
    std::function<void(std::string_view sDados)> fnAoReceber;
    std::function<void(int iErro)> fnAoErro;
    std::function<void()> fnAoDesconectar;
  };

  virtual ~ConexaoTcp() = default;
  // Aborts what there was and starts connecting to sHost (a name or an address) on iPorta.
  virtual void Conecta(const std::string& sHost, std::uint16_t iPorta) = 0;
  // Queues the bytes; they leave as the connection takes them. Nothing leaves when it is not open.
  virtual void Escreve(std::string_view sDados) = 0;
  // Closes at once, dropping what was not sent; an open connection reports fnAoDesconectar before this
  // returns.
  virtual void Aborta() = 0;
  virtual bool Conectada() const = 0;
  // Neither open nor connecting.
  virtual bool Fechada() const = 0;
};
std::unique_ptr<ConexaoTcp> NovaConexaoTcp(ConexaoTcp::Eventos eventos);

}  // namespace plataforma
