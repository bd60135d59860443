/*
 * Packs trace bytes into eight-byte blocks and enciphers or deciphers each block in place with
 * libgcrypt. A writer builds a block with MontarBlocoTrace and passes it to Cifrar; a reader calls
 * Decifrar first and then PedacoDoBloco. The key is parsed from the build's hexadecimal text at
 * compile time.
 */
#include "DLL/Pinvex/BlocoTrace.h"

#include "Comum/Libgcrypt.h"

#include <gcrypt.h>

#include <algorithm>
#include <string_view>

#ifndef PINVEX_CHAVE_TRACE
#error "PINVEX_CHAVE_TRACE must be set by the build (CMake cache variable of the same name)"
#endif

namespace pinvex {
namespace {

constexpr std::string_view CHAVE_HEXA = PINVEX_CHAVE_TRACE;
static_assert(CHAVE_HEXA.size() == 2 * TAM_BLOCO_TRACE, "the trace key is eight bytes in hexadecimal");

constexpr std::uint8_t ValorHexa(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  throw "not a hexadecimal digit";  // only ever evaluated at compile time
}

// Two digits make one byte, high half first: "1F" gives 1 << 4 | 15 = 31.
constexpr BlocoTrace ChaveDaCompilacao() {
  BlocoTrace chave{};
  for (std::size_t i = 0; i < chave.size(); ++i)
    chave[i] = static_cast<std::uint8_t>(ValorHexa(CHAVE_HEXA[2 * i]) << 4 | ValorHexa(CHAVE_HEXA[2 * i + 1]));
  return chave;
}

constexpr BlocoTrace CHAVE = ChaveDaCompilacao();

}  // namespace

BlocoTrace MontarBlocoTrace(std::span<const std::uint8_t> pedaco, std::uint8_t& iContador) {
  BlocoTrace bloco{};
  const std::size_t iTamanho = std::min(pedaco.size(), TAM_MAX_PEDACO_TRACE);
  bloco[0] = static_cast<std::uint8_t>(iTamanho);
  std::copy_n(pedaco.begin(), iTamanho, bloco.begin() + 1);
  // A four-byte piece with the counter at 254 gets 254, 255, 0 in bytes 5 to 7 and leaves the
  // counter at 1.
  for (std::size_t i = 1 + iTamanho; i < bloco.size(); ++i) bloco[i] = iContador++;
  return bloco;
}

// The span points into bloco, so it must not outlive it.
std::span<const std::uint8_t> PedacoDoBloco(const BlocoTrace& bloco) {
  if (bloco[0] < 1 || bloco[0] > TAM_MAX_PEDACO_TRACE) return {};
  return std::span<const std::uint8_t>(bloco).subspan(1, bloco[0]);
}

const BlocoTrace& ChaveTrace() { return CHAVE; }

struct CifraTrace::Contexto {
  gcry_cipher_hd_t hCifra = nullptr;
  // Closing a null handle does nothing, so a failed open needs no special case.
  ~Contexto() { gcry_cipher_close(hCifra); }
};

CifraTrace::CifraTrace() : CifraTrace(CHAVE) {}

CifraTrace::CifraTrace(const BlocoTrace& chave) {
  if (!LibgcryptPronta()) return;
  auto pContexto = std::make_unique<Contexto>();
  if (gcry_cipher_open(&pContexto->hCifra, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0) != 0) return;
  // DES keys whose parity or strength libgcrypt would question are still accepted: the key is whatever
  // the build chose, and the files must stay readable with it.
  gcry_cipher_ctl(pContexto->hCifra, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
  const gcry_error_t iErro = gcry_cipher_setkey(pContexto->hCifra, chave.data(), chave.size());
  // libgcrypt can report a weak key and still load it, so that code alone passes.
  if (iErro != 0 && gcry_err_code(iErro) != GPG_ERR_WEAK_KEY) return;
  // Stored last: an earlier return leaves the pointer null and Pronta() false.
  m_pContexto = std::move(pContexto);
}

// Defined here because unique_ptr needs Contexto complete to delete it.
CifraTrace::~CifraTrace() = default;

bool CifraTrace::Cifrar(BlocoTrace& bloco) {
  return Pronta() && gcry_cipher_encrypt(m_pContexto->hCifra, bloco.data(), bloco.size(), nullptr, 0) == 0;
}

bool CifraTrace::Decifrar(BlocoTrace& bloco) {
  return Pronta() && gcry_cipher_decrypt(m_pContexto->hCifra, bloco.data(), bloco.size(), nullptr, 0) == 0;
}

}  // namespace pinvex
