// The frames of the connection to the payment host.
//
// Request: length(2, least significant byte first, counting type and message) type("%04d") message.
// Reply: type("%04d") then, for type 1, an encoded message (count, body length, fields) and, for type
// 99, four digits N and N bytes of text for the user. A reply carries no length prefix, so its end is
// known from its own header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "configurador/ValorApagavel.h"

inline constexpr int kTipoConfiguracao = 1;
inline constexpr int kTipoErroHost = 99;
// The request is built in a buffer of 512 bytes: 2 of length, 4 of type, the rest for the message.
inline constexpr std::size_t kTamanhoBufferPedido = 512;

// The frame of a message of the given type; empty when the message does not fit the request buffer.
ValorApagavel MontaQuadro(int iTipo, std::string_view sMensagem);

struct RespostaRecebida {
  int iTipo = 0;  // 0 when the four type characters are not a number
  std::string sCorpo;
};

// Gathers the bytes of one reply as they arrive, in one piece or several.
//
// Bytes that arrive 2 seconds or more after the previous arrival start the buffer afresh, so the pieces
// of a reply that never completes are dropped. Frames with a binary length at the head of the buffer are
// discarded whole. A reply is handed over once, when its header says it is complete (a type 1 reply whose
// count says no fields at once; one with fields once its body length has arrived, with every byte that
// came, since that length is not held against the bytes present; a type 99 reply once its text has), or
// when the connection closes, with what came so far (an empty type 1 reply included). What arrives after
// it is ignored until Rearma (a new request went out).
class ReceptorResposta {
 public:
  static constexpr std::uint32_t kIntervaloRecomecoMs = 2000;

  std::optional<RespostaRecebida> Recebe(std::string_view sDados, std::uint32_t iAgoraMs);
  // The connection closed: a reply not yet handed over is handed over as far as it came (its type
  // known), and the buffer and the time of the last arrival are forgotten.
  std::optional<RespostaRecebida> Encerra();
  // A new request went out: the next complete reply is handed over again.
  void Rearma();

 private:
  void DescartaQuadrosBinarios();
  // Size of the complete reply at the head of the buffer, or 0 while it is incomplete.
  std::size_t TamanhoCompleto() const;
  // The reply of the iTamanho bytes at the head of the buffer, once.
  RespostaRecebida Entrega(std::size_t iTamanho);

  ValorApagavel m_buffer;
  std::optional<std::uint32_t> m_iUltimaChegadaMs;
  bool m_bTratada = false;
};
