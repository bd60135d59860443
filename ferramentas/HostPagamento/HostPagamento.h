// A stand-in for the payment host on loopback: it takes configuration requests over TCP and answers each
// with the reply of its scenario, for tests, benchmarks and demonstrations.
//
// A request is a frame: two bytes of length (least significant first), then that many bytes (type and
// message). The reply is sent as the scenario holds it (the four type digits and the body, no length),
// whole or in pieces with pauses, right away or late; the scenario can also drop the connection instead
// of answering. Listening can start late, to stand for a host that is still coming up. Every request is
// recorded.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host_pagamento {

struct Cenario {
  std::string sResposta;                       // the bytes of the reply
  std::vector<std::size_t> vCortes;            // offsets where the reply is cut into pieces
  std::chrono::milliseconds tPausaEntrePedacos{0};
  std::chrono::milliseconds tAtraso{0};        // before the first byte of the reply
  bool bDerrubaConexao = false;                // close the connection instead of answering
  bool bFechaAposResponder = false;            // close the connection once the reply is out
};

struct PedidoRecebido {
  std::string sQuadro;    // the whole frame as it arrived, length bytes included
  std::string sTipo;      // the four type digits
  std::string sMensagem;  // what follows the type
};

// A reply of type 1 ("0001" and the message) with these simple fields, in this order.
std::string RespostaConfiguracao(const std::vector<std::pair<int, std::string>>& vCampos);
// A reply of type 99 with this text for the user.
std::string RespostaErro(std::string_view sTexto);

class HostPagamento {
 public:
  HostPagamento();
  ~HostPagamento();
  HostPagamento(const HostPagamento&) = delete;
  HostPagamento& operator=(const HostPagamento&) = delete;

  // Takes a port on 127.0.0.1 (iPorta 0: any free one) and starts listening, after tAtrasoEscuta when
  // given; the port is known at once either way. False, with the reason in sErro, when it cannot.
  bool Inicia(std::string& sErro, int iPorta = 0, std::chrono::milliseconds tAtrasoEscuta = {});
  void Para();

  int Porta() const;
  void DefineCenario(Cenario cenario);
  std::vector<PedidoRecebido> Pedidos() const;
  // Connections accepted so far.
  int Conexoes() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> m_pEstado;
};

}  // namespace host_pagamento
