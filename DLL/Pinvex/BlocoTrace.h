// The enciphered form of the trace files, shared by the library that writes them and the tool that reads
// them back.
//
// Every write of n bytes is cut into pieces of at most six bytes, in order. Each piece becomes one
// eight-byte block: byte 0 holds the piece's length (1 to 6), then the piece, then as many fill bytes as
// are left up to byte 7. The fill bytes are the successive values of an 8-bit counter that each file keeps
// (raised once per fill byte, wrapping from 255 to 0). Each block is enciphered on its own with DES in
// ECB mode under the key that the build sets (PINVEX_CHAVE_TRACE).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pinvex {

inline constexpr std::size_t TAM_BLOCO_TRACE = 8;
inline constexpr std::size_t TAM_MAX_PEDACO_TRACE = 6;

using BlocoTrace = std::array<std::uint8_t, TAM_BLOCO_TRACE>;

// The block of one piece of 1 to 6 bytes, filled from iContador (which is advanced past the fill bytes).
BlocoTrace MontarBlocoTrace(std::span<const std::uint8_t> pedaco, std::uint8_t& iContador);

// The piece a deciphered block carries, or an empty span when its length byte is not 1 to 6.
std::span<const std::uint8_t> PedacoDoBloco(const BlocoTrace& bloco);

// The eight key bytes that this build enciphers with.
const BlocoTrace& ChaveTrace();

// A DES context under one key. Not safe for use from two threads at once: the library serialises its
// writes with one lock.
class CifraTrace {
 public:
  // Under the build's key. Pronta() tells whether the cipher library accepted it.
  CifraTrace();
  explicit CifraTrace(const BlocoTrace& chave);
  ~CifraTrace();
  CifraTrace(const CifraTrace&) = delete;
  CifraTrace& operator=(const CifraTrace&) = delete;

  bool Pronta() const { return m_pContexto != nullptr; }
  // Enciphers or deciphers one block in place; false when the cipher is not ready or refuses.
  bool Cifrar(BlocoTrace& bloco);
  bool Decifrar(BlocoTrace& bloco);

 private:
  struct Contexto;
  std::unique_ptr<Contexto> m_pContexto;
};

}  // namespace pinvex
