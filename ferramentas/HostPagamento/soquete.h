// The few socket calls of the stand-in, on both systems: it runs on Linux for the Linux tests and inside
// the Windows test programs under Wine.
#pragma once

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

namespace host_pagamento {
using Soquete = SOCKET;
inline const Soquete kSemSoquete = INVALID_SOCKET;
inline constexpr int kSemSinal = 0;
inline void IniciaRede() {
  static std::once_flag iniciada;
  std::call_once(iniciada, [] {
    WSADATA stDados;
    WSAStartup(MAKEWORD(2, 2), &stDados);
  });
}
inline int Espera(pollfd* pEspera, int iMs) { return WSAPoll(pEspera, 1, iMs); }
inline bool Interrompida() { return false; }
inline void FechaSoquete(Soquete iSocket) { closesocket(iSocket); }
}  // namespace host_pagamento
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace host_pagamento {
using Soquete = int;
inline constexpr Soquete kSemSoquete = -1;
inline constexpr int kSemSinal = MSG_NOSIGNAL;
inline void IniciaRede() {}
inline int Espera(pollfd* pEspera, int iMs) { return poll(pEspera, 1, iMs); }
inline bool Interrompida() { return errno == EINTR; }
inline void FechaSoquete(Soquete iSocket) { close(iSocket); }
}  // namespace host_pagamento
#endif
