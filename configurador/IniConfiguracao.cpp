/*
 * Passes ini keys to the platform's profile functions, with encrypted values turned into
 * hexadecimal text on the way out and back on the way in. An encrypted write ends in the plain
 * one, so the batch check there decides for both kinds whether a key goes to disk now or waits in
 * memory. A refused value marks the running batch, and the mark is looked at only when the batch
 * is applied.
 */
#include "configurador/IniConfiguracao.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "Comum/Cseguranca.h"
#include "configurador/ValorApagavel.h"
#include "plataforma/perfil.h"

namespace {

constexpr const char* kOrigemTrace = "IniConfiguracao";
// Large enough for the key list of any section the configurator keeps.
constexpr std::uint32_t kTamanhoListaChaves = 65536;

// The casts matter: std::tolower needs a value that fits an unsigned char, and accented
// Windows-1252 bytes are negative where char is signed.
bool MesmoNome(std::string_view sA, std::string_view sB) {
  if (sA.size() != sB.size()) return false;
  for (std::size_t i = 0; i < sA.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(sA[i])) != std::tolower(static_cast<unsigned char>(sB[i])))
      return false;
  return true;
}

// The cipher buffers of this unit; wiped when they go, as they hold plain values on the way.
struct BufferCifra {
  std::array<char, kTamanhoBufferCifra> acDados{};
  ~BufferCifra() {
    // Writing through a volatile pointer keeps these stores from being optimized away, as the
    // array is never read again.
    volatile char* pcByte = acDados.data();
    for (std::size_t i = 0; i < acDados.size(); ++i) pcByte[i] = 0;
  }
};

}  // namespace

// The trace is kept by reference and must outlive this object. The cipher calls get the key as a
// bare pointer without a length, so its size has to be right when it is given here.
IniConfiguracao::IniConfiguracao(std::string sChave, VPrintDeb& trace) : m_sChave(std::move(sChave)), m_trace(trace) {}

void IniConfiguracao::GravaPlano(const std::string& sArquivo, const char* pcSecao, const char* pcChave,
                                 const std::string& sValor) {
  if (m_bEmLote) {
    // Writes to A, B and A again give two entries, A first with two writes, so each file is opened
    // for writing once.
    auto itArquivo = std::find_if(m_vLote.begin(), m_vLote.end(), [&](const auto& lote) { return lote.first == sArquivo; });
    if (itArquivo == m_vLote.end()) itArquivo = m_vLote.insert(m_vLote.end(), {sArquivo, {}});
    itArquivo->second.push_back({pcSecao, pcChave, sValor});
    return;
  }
  // Outside a batch a failed write shows only in the trace, as nothing is returned to the caller.
  if (!plataforma::GravarPerfilTexto(pcSecao, pcChave, sValor.c_str(), sArquivo.c_str()))
    m_trace.PrintErro(kOrigemTrace, "Falha ao gravar [%s] %s em %s", pcSecao, pcChave, sArquivo.c_str());
}

// Each start needs its AplicaLote: the writes kept are emptied there, not here.
void IniConfiguracao::IniciaLote() {
  m_bEmLote = true;
  m_bLoteRecusado = false;
}

bool IniConfiguracao::AplicaLote() {
  m_bEmLote = false;
  // List and mark are taken out before any return, so the next batch starts empty whatever the
  // outcome of this one.
  const auto vLote = std::exchange(m_vLote, {});
  if (std::exchange(m_bLoteRecusado, false)) {
    m_trace.PrintErro(kOrigemTrace, "Um valor foi recusado: nada gravado");
    return false;
  }
  for (const auto& [sArquivo, vGravacoes] : vLote) {
    // The first file that fails ends the loop: with three files and a failure in the second, the
    // first stays written and the third is not tried.
    if (!plataforma::GravarPerfilTextos(vGravacoes, sArquivo.c_str())) {
      m_trace.PrintErro(kOrigemTrace, "Falha ao gravar %zu chaves em %s", vGravacoes.size(), sArquivo.c_str());
      return false;
    }
  }
  return true;
}

bool IniConfiguracao::GravaCifrado(const std::string& sArquivo, const char* pcSecao, const char* pcChave,
                                   const std::string& sValor) {
  // EncriptaAes is not told the size of its output buffer, so the length must be checked before
  // the call.
  if (sValor.size() > kMaiorValorCifrado) {
    m_trace.PrintErro(kOrigemTrace, "Valor de [%s] %s com %zu bytes recusado: o limite cifrado \xE9 de %zu bytes",
                      pcSecao, pcChave, sValor.size(), kMaiorValorCifrado);
    // Inside a batch this stores true; outside it stores false, so a single refused write leaves
    // no mark.
    m_bLoteRecusado = m_bEmLote;
    return false;
  }
  BufferCifra bloco;
  int iTamBloco = 0;
  if (Cseguranca::EncriptaAes(static_cast<int>(sValor.size()), sValor.data(), m_sChave.data(), iTamBloco,
                              bloco.acDados.data()) != 1) {
    m_trace.PrintErro(kOrigemTrace, "Falha ao cifrar [%s] %s", pcSecao, pcChave);
    m_bLoteRecusado = m_bEmLote;
    return false;
  }
  // The value is written as a C string, which would stop at the first zero byte of a raw cipher
  // block; hexadecimal text has none.
  GravaPlano(sArquivo, pcSecao, pcChave,
             Cseguranca::BinParaHexa(std::string_view(bloco.acDados.data(), static_cast<std::size_t>(iTamBloco))));
  return true;
}

std::string IniConfiguracao::LePlano(const std::string& sArquivo, const char* pcSecao, const char* pcChave,
                                     const char* pcPadrao) const {
  return plataforma::LerPerfilTexto(pcSecao, pcChave, pcPadrao, sArquivo);
}

std::string IniConfiguracao::LeCifrado(const std::string& sArquivo, const char* pcSecao, const char* pcChave) const {
  const std::string sTexto = LePlano(sArquivo, pcSecao, pcChave);
  if (sTexto.empty()) return {};
  ValorApagavel bloco(Cseguranca::HexaParaBin(sTexto));
  // DecriptaAes gets no size for its output either, so a block larger than the buffer is turned
  // away first.
  if (bloco.Tamanho() > kTamanhoBufferCifra) {
    m_trace.PrintErro(kOrigemTrace, "Valor de [%s] %s com %zu bytes cifrados recusado: o limite \xE9 de %zu",
                      pcSecao, pcChave, bloco.Tamanho(), kTamanhoBufferCifra);
    return {};
  }
  BufferCifra plano;
  int iTamPlano = 0;
  if (Cseguranca::DecriptaAes(static_cast<int>(bloco.Tamanho()), bloco.Dados(), m_sChave.data(), iTamPlano,
                              plano.acDados.data()) != 1)
    return {};
  return std::string(plano.acDados.data(), static_cast<std::size_t>(iTamPlano));
}

bool IniConfiguracao::TemChave(const std::string& sArquivo, const char* pcSecao, const char* pcChave) {
  std::vector<char> vcLista(kTamanhoListaChaves);
  // A null key name asks for the names of all keys in the section, each ended by a zero byte. With
  // "Host" and "Porta" the loop looks at positions 0 and 5 and ends at 11. A key with an empty
  // value is found too, which a plain read could not tell from a missing one.
  const std::uint32_t iTam = plataforma::LerPerfilTexto(pcSecao, nullptr, "", vcLista.data(),
                                                        static_cast<std::uint32_t>(vcLista.size()), sArquivo.c_str());
  for (std::size_t iPos = 0; iPos < iTam && vcLista[iPos] != '\0';) {
    const std::string_view sNome(vcLista.data() + iPos);
    if (MesmoNome(sNome, pcChave)) return true;
    iPos += sNome.size() + 1;
  }
  return false;
}
