// What the PIN pad has to put on the wire, in time order, and the pace at which it goes out.
//
// Everything the PIN pad sends (controls, frames, raw bytes) waits here until its time comes; the line is
// one, so an item that began going out is finished before the next one starts. With the wire timing kept,
// each byte takes 1/1920 s (ten bits at 19200 baud) and reaches the host when its last bit has crossed, as
// from a real UART: byte k of an item that starts at t arrives at t + (k + 1) / 1920 s, and the next item
// starts right behind it. Times are microseconds of a monotonic clock, so no rounding to the millisecond
// stretches a reply; bytes are handed over a few at a time, the last one exactly on its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "ferramentas/PinpadVirtual/instante.h"

namespace pinpadvirtual {

struct Saida {
  std::string sBytes;
  InstanteUs iQuandoUs = 0;         // from when it may go out
  std::uint64_t iComando = 0;       // the command it answers, so that a newer one can drop it (0: none)
  std::string sQuadroEnviado;       // the good copy of the frame it ends, kept for a repeat on NAK
};

class FilaDeSaida {
 public:
  // Takes bytes and returns how many it took (0 when it has no room now) or -1 when the line failed.
  using Escritor = std::function<long(const char* pBytes, std::size_t iTam)>;

  explicit FilaDeSaida(bool bTempoDeLinha) : m_bTempoDeLinha(bTempoDeLinha) {}

  // Places the item after everything due no later than it (and after an item already going out).
  void Inserir(Saida stSaida);
  // Drops what belongs to the command and has not begun to go out.
  void DescartarDoComando(std::uint64_t iComando);
  // Drops everything, the rest of an item going out included.
  void Limpar();

  // Hands over what is due at iAgoraUs. Returns false when the writer had no room for all of it; the
  // caller then waits until the line takes bytes again.
  bool Escoar(InstanteUs iAgoraUs, const Escritor& escritor);
  // Microseconds until the next item or the next bytes of an item are due; -1 when nothing waits.
  InstanteUs Espera(InstanteUs iAgoraUs) const;

  bool Vazia() const { return m_dqItens.empty(); }
  // The last whole frame that went out in its good form; empty when none has.
  const std::string& UltimoQuadro() const { return m_sUltimoQuadro; }
  // When the last byte of the last item that went out whole was handed to the line (0: none yet).
  InstanteUs UltimaEntregaUs() const { return m_iUltimaEntregaUs; }

  // Time the wire takes to carry iBytes bytes, rounded up to the microsecond.
  static InstanteUs DuracaoUs(std::size_t iBytes);

 private:
  struct Item {
    Saida stSaida;
    bool bComecou = false;       // its first byte is on the wire: it is finished before anything else
    std::size_t iEnviados = 0;   // bytes already handed to the writer
    InstanteUs iInicioUs = 0;    // when its first byte began on the wire
  };
  InstanteUs Prazo(const Item& item) const;

  bool m_bTempoDeLinha;
  std::deque<Item> m_dqItens;
  InstanteUs m_iLinhaLivreUs = 0;  // with the wire timing: when the bytes handed over last are through
  InstanteUs m_iUltimaEntregaUs = 0;
  std::string m_sUltimoQuadro;
};

}  // namespace pinpadvirtual
