// What the PIN pad has to put on the wire, in time order, and the pace at which it goes out.
//
// Everything the PIN pad sends (controls, frames, raw bytes) waits here until its time comes; the line is
// one, so an item that began going out is finished before the next one starts. With the wire timing kept,
// each byte takes 1/1920 s (ten bits at 19200 baud) and the bytes are handed over a few at a time as the
// wire would have carried them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace pinpadvirtual {

struct Saida {
  std::string sBytes;
  std::uint32_t iQuandoMs = 0;      // tick from which it may go out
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

  // Hands over what is due at iAgoraMs. Returns false when the writer had no room for all of it; the
  // caller then waits until the line takes bytes again.
  bool Escoar(std::uint32_t iAgoraMs, const Escritor& escritor);
  // Milliseconds until the next item or the next bytes of an item are due; -1 when nothing waits.
  int Espera(std::uint32_t iAgoraMs) const;

  bool Vazia() const { return m_dqItens.empty(); }
  // The last whole frame that went out in its good form; empty when none has.
  const std::string& UltimoQuadro() const { return m_sUltimoQuadro; }

  // Time the wire takes to carry iBytes bytes, rounded up to the millisecond.
  static std::uint32_t DuracaoMs(std::size_t iBytes);

 private:
  struct Item {
    Saida stSaida;
    std::size_t iEnviados = 0;     // bytes already handed to the writer
    std::uint32_t iInicioMs = 0;   // when its first byte went out
  };
  std::uint32_t Prazo(const Item& item) const;

  bool m_bTempoDeLinha;
  std::deque<Item> m_dqItens;
  bool m_bLinhaOcupada = false;       // with the wire timing: the last bytes handed over are still on it
  std::uint32_t m_iLinhaLivreMs = 0;  // and this is when they are through
  std::string m_sUltimoQuadro;
};

}  // namespace pinpadvirtual
