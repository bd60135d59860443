#include "HostPagamento.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <thread>

#include "soquete.h"

namespace host_pagamento {
namespace {

constexpr int kEsperaPollMs = 20;

// iLargura is a minimum, filled with zeros on the left: 12 at width 4 gives "0012", while 12345 at
// width 4 keeps its five digits.
std::string Numero(std::size_t iValor, int iLargura) {
  char acTexto[24];
  std::snprintf(acTexto, sizeof acTexto, "%0*zu", iLargura, iValor);
  return acTexto;
}

}  // namespace

std::string RespostaConfiguracao(const std::vector<std::pair<int, std::string>>& vCampos) {
  std::string sCorpo;
  // Each field is its id (4 digits), the size of its value in bytes (6) and the value: id 12 with
  // "AB" gives "0012" "000002" "AB". That 12-byte body is then led by "0001" "0001" "000012".
  for (const auto& [iId, sValor] : vCampos) sCorpo += Numero(static_cast<std::size_t>(iId), 4) + Numero(sValor.size(), 6) + sValor;
  return "0001" + Numero(vCampos.size(), 4) + Numero(sCorpo.size(), 6) + sCorpo;
}

std::string RespostaErro(std::string_view sTexto) {
  return "0099" + Numero(sTexto.size(), 4) + std::string(sTexto);
}

struct HostPagamento::Estado {
  mutable std::mutex mutex;
  Cenario cenario;                    // guarded by mutex
  std::vector<PedidoRecebido> vPedidos;  // guarded by mutex
  std::atomic<int> iConexoes{0};
  std::atomic<bool> bParar{false};
  int iPorta = 0;
  Soquete iEscuta = kSemSoquete;  // written by the server thread only after Inicia
  std::thread servidor;

  // Waits until the socket can be read, checking for Para every few milliseconds.
  bool EsperaLeitura(Soquete iSocket) {
    while (!bParar) {
      pollfd stEspera{iSocket, POLLIN, 0};
      const int iPronto = Espera(&stEspera, kEsperaPollMs);
      if (iPronto > 0) return true;
      if (iPronto < 0 && !Interrompida()) return false;
    }
    return false;
  }

  bool LeExato(Soquete iSocket, std::size_t iTam, std::string& sSaida) {
    while (sSaida.size() < iTam) {
      if (!EsperaLeitura(iSocket)) return false;
      char acBuffer[4096];
      const auto iLido = recv(iSocket, acBuffer, static_cast<int>(std::min(sizeof acBuffer, iTam - sSaida.size())), 0);
      if (iLido <= 0) return false;
      sSaida.append(acBuffer, static_cast<std::size_t>(iLido));
    }
    return true;
  }

  // Sleeps in 5 ms steps so that a long delay in the scenario does not hold up Para.
  void Dorme(std::chrono::milliseconds tEspera) {
    const auto tFim = std::chrono::steady_clock::now() + tEspera;
    while (!bParar && std::chrono::steady_clock::now() < tFim) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  void EnviaTudo(Soquete iSocket, std::string_view sBytes) {
    while (!sBytes.empty()) {
      const auto iEnviado = send(iSocket, sBytes.data(), static_cast<int>(sBytes.size()), kSemSinal);
      if (iEnviado <= 0) return;
      sBytes.remove_prefix(static_cast<std::size_t>(iEnviado));
    }
  }

  void Responde(Soquete iSocket, const Cenario& cenario) {
    Dorme(cenario.tAtraso);
    std::size_t iInicio = 0;
    for (const std::size_t iCorte : cenario.vCortes) {
      if (iCorte <= iInicio || iCorte >= cenario.sResposta.size()) continue;
      EnviaTudo(iSocket, std::string_view(cenario.sResposta).substr(iInicio, iCorte - iInicio));
      iInicio = iCorte;
      Dorme(cenario.tPausaEntrePedacos);
    }
    EnviaTudo(iSocket, std::string_view(cenario.sResposta).substr(iInicio));
  }

  void Atende(Soquete iSocket) {
    for (;;) {
      std::string sQuadro;
      if (!LeExato(iSocket, 2, sQuadro)) return;
      const std::size_t iTamanho = static_cast<unsigned char>(sQuadro[0]) + 256u * static_cast<unsigned char>(sQuadro[1]);
      if (!LeExato(iSocket, 2 + iTamanho, sQuadro)) return;
      Cenario cenario;
      {
        std::lock_guard<std::mutex> trava(mutex);
        vPedidos.push_back({sQuadro, sQuadro.substr(2, 4), sQuadro.size() > 6 ? sQuadro.substr(6) : std::string()});
        cenario = this->cenario;
      }
      if (cenario.bDerrubaConexao) return;
      Responde(iSocket, cenario);
      if (cenario.bFechaAposResponder) return;
    }
  }

  void Serve(std::chrono::milliseconds tAtrasoEscuta) {
    Dorme(tAtrasoEscuta);
    if (bParar) return;
    if (iEscuta == kSemSoquete && !Escuta()) return;
    while (!bParar) {
      if (!EsperaLeitura(iEscuta)) continue;
      const Soquete iSocket = accept(iEscuta, nullptr, nullptr);
      if (iSocket == kSemSoquete) continue;
      ++iConexoes;
      Atende(iSocket);
      FechaSoquete(iSocket);
    }
  }

  bool Escuta() {
    IniciaRede();
    const Soquete iSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (iSocket == kSemSoquete) return false;
    const int iSim = 1;
    setsockopt(iSocket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&iSim), sizeof iSim);
    sockaddr_in stEndereco{};
    stEndereco.sin_family = AF_INET;
    stEndereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    stEndereco.sin_port = htons(static_cast<std::uint16_t>(iPorta));
    if (bind(iSocket, reinterpret_cast<sockaddr*>(&stEndereco), sizeof stEndereco) != 0 || listen(iSocket, 8) != 0) {
      FechaSoquete(iSocket);
      return false;
    }
    socklen_t iTam = sizeof stEndereco;
    getsockname(iSocket, reinterpret_cast<sockaddr*>(&stEndereco), &iTam);
    if (iPorta == 0) iPorta = ntohs(stEndereco.sin_port);
    iEscuta = iSocket;
    return true;
  }
};

HostPagamento::HostPagamento() : m_pEstado(std::make_unique<Estado>()) {}

HostPagamento::~HostPagamento() { Para(); }

bool HostPagamento::Inicia(std::string& sErro, int iPorta, std::chrono::milliseconds tAtrasoEscuta) {
  Estado& estado = *m_pEstado;
  estado.iPorta = iPorta;
  // The port is taken now, so that the caller knows it, and given back until listening starts.
  if (!estado.Escuta()) {
    sErro = std::string("porta ") + std::to_string(iPorta) + " indisponível: " + std::strerror(errno);
    return false;
  }
  if (tAtrasoEscuta.count() > 0) {
    FechaSoquete(estado.iEscuta);
    estado.iEscuta = kSemSoquete;
  }
  estado.bParar = false;
  estado.servidor = std::thread([&estado, tAtrasoEscuta] { estado.Serve(tAtrasoEscuta); });
  return true;
}

void HostPagamento::Para() {
  Estado& estado = *m_pEstado;
  estado.bParar = true;
  if (estado.servidor.joinable()) estado.servidor.join();
  if (estado.iEscuta != kSemSoquete) FechaSoquete(estado.iEscuta);
  estado.iEscuta = kSemSoquete;
}

int HostPagamento::Porta() const { return m_pEstado->iPorta; }

void HostPagamento::DefineCenario(Cenario cenario) {
  std::lock_guard<std::mutex> trava(m_pEstado->mutex);
  m_pEstado->cenario = std::move(cenario);
}

std::vector<PedidoRecebido> HostPagamento::Pedidos() const {
  std::lock_guard<std::mutex> trava(m_pEstado->mutex);
  return m_pEstado->vPedidos;
}

int HostPagamento::Conexoes() const { return m_pEstado->iConexoes; }

}  // namespace host_pagamento
