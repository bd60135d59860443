// The cookie file over any bytes: a text is JSON of cookie records or refused with a reason, and what the
// store holds is written so that it reads back the same; each record goes to the HTTP client's cookie
// engine as a line that reads back the same cookie, or is left out.
//
// Input: byte 0 picks the mode.
//   0  the rest is the text of cookies.txt
//   1  the rest builds records field by field (any instants, ASCII texts)
//   2  the rest is an RFC 3339 text
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "instalador/biscoitos.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using instalador::ArmazemBiscoitos;
using instalador::Biscoito;
using instalador::Instante;

// The instants the file's date-times hold: four-digit years.
constexpr Instante kPrimeiroDoArquivo{-62167219200, 0};  // 0000-01-01T00:00:00Z
constexpr Instante kUltimoDoArquivo = instalador::EXPIRA_SESSAO;

// An instant as the file gives it back: itself within the years the file holds, else the nearest end.
Instante NoArquivo(Instante tMomento) {
  if (tMomento.iSegundos < kPrimeiroDoArquivo.iSegundos) return kPrimeiroDoArquivo;
  if (tMomento.iSegundos > kUltimoDoArquivo.iSegundos) return kUltimoDoArquivo;
  return tMomento;
}

// The record read back from the file is the record in the store, but for instants out of the file's
// years and the expiry of a session cookie, which the file always holds as 9999-12-31T23:59:59Z.
void VerificaMesmoRegistro(const Biscoito& a, const Biscoito& b) {
  TEF_FUZZ_VERIFICA(a.sNome == b.sNome && a.sValor == b.sValor && a.sDominio == b.sDominio &&
                        a.sCaminho == b.sCaminho && a.sHostCanonico == b.sHostCanonico,
                    "a text of the record changed");
  TEF_FUZZ_VERIFICA(a.bSeguro == b.bSeguro && a.bHttpOnly == b.bHttpOnly && a.bPersistente == b.bPersistente &&
                        a.bSoHost == b.bSoHost,
                    "a flag of the record changed");
  TEF_FUZZ_VERIFICA(b.tExpira == (a.bPersistente ? NoArquivo(a.tExpira) : instalador::EXPIRA_SESSAO),
                    "expiry changed");
  TEF_FUZZ_VERIFICA(b.tCriacao == NoArquivo(a.tCriacao) && b.tUltimoAcesso == NoArquivo(a.tUltimoAcesso) &&
                        b.tAtualizado == NoArquivo(a.tAtualizado),
                    "a date-time changed");
}

// The line for the cookie engine reads back as the same cookie.
void VerificaLinhaNetscape(const Biscoito& stBiscoito) {
  const auto sLinha = instalador::linhaNetscape(stBiscoito);
  if (!sLinha) return;
  const auto stLido = instalador::biscoitoDeLinhaNetscape(*sLinha);
  TEF_FUZZ_VERIFICA(stLido.has_value(), "the engine's line does not read back");
  std::string_view sDominio = stBiscoito.sDominio;
  while (sDominio.starts_with('.')) sDominio.remove_prefix(1);
  TEF_FUZZ_VERIFICA(stLido->sDominio == sDominio, "domain changed in the engine's line");
  TEF_FUZZ_VERIFICA(stLido->sNome == stBiscoito.sNome && stLido->sValor == stBiscoito.sValor,
                    "name or value changed in the engine's line");
  TEF_FUZZ_VERIFICA(stLido->sCaminho == (stBiscoito.sCaminho.empty() ? "/" : stBiscoito.sCaminho),
                    "path changed in the engine's line");
  TEF_FUZZ_VERIFICA(stLido->bHttpOnly == stBiscoito.bHttpOnly && stLido->bSoHost == stBiscoito.bSoHost &&
                        stLido->bSeguro == stBiscoito.bSeguro && stLido->bPersistente == stBiscoito.bPersistente,
                    "a flag changed in the engine's line");
  if (stBiscoito.bPersistente) {
    TEF_FUZZ_VERIFICA(stLido->tExpira.iSegundos == std::max<std::int64_t>(stBiscoito.tExpira.iSegundos, 1),
                      "expiry changed in the engine's line");
  }
}

// The store's file text reads back as the store; writing what was read gives the same text.
void IdaEVolta(const ArmazemBiscoitos& armazem) {
  const std::string sTexto = armazem.TextoArquivo();
  TEF_FUZZ_VERIFICA(sTexto.ends_with('\n') && sTexto.find('\n') == sTexto.size() - 1,
                    "the file is not one line and a line feed");
  const auto stLeitura = instalador::leTextoBiscoitos(sTexto);
  TEF_FUZZ_VERIFICA(stLeitura.sErroJson.empty() && stLeitura.sErroForma.empty(), "the store's own file is refused");
  std::vector<const Biscoito*> vEsperados;
  for (const auto& b : armazem.Biscoitos())
    if (!b.sHostCanonico.empty()) vEsperados.push_back(&b);
  TEF_FUZZ_VERIFICA(stLeitura.vRegistros.size() == vEsperados.size(), "records lost or added");
  for (std::size_t i = 0; i < vEsperados.size(); ++i) VerificaMesmoRegistro(*vEsperados[i], stLeitura.vRegistros[i]);

  ArmazemBiscoitos denovo;
  denovo.Mescla(stLeitura.vRegistros);
  if (vEsperados.size() == armazem.Biscoitos().size()) {
    TEF_FUZZ_VERIFICA(denovo.TextoArquivo() == sTexto, "the file read back is written otherwise");
  }
  for (const auto& b : armazem.Biscoitos()) VerificaLinhaNetscape(b);
}

void Arquivo(std::string_view sTexto) {
  const auto stLeitura = instalador::leTextoBiscoitos(sTexto);
  if (!stLeitura.sErroJson.empty()) {
    TEF_FUZZ_VERIFICA(stLeitura.vRegistros.empty() && stLeitura.sErroForma.empty(), "not JSON, yet records");
    return;
  }
  if (!stLeitura.sErroForma.empty()) {
    TEF_FUZZ_VERIFICA(stLeitura.vRegistros.empty(), "wrong shape, yet records");
    return;
  }
  for (const auto& b : stLeitura.vRegistros) TEF_FUZZ_VERIFICA(!b.sHostCanonico.empty(), "record without a host");
  ArmazemBiscoitos armazem;
  armazem.Mescla(stLeitura.vRegistros);
  IdaEVolta(armazem);
}

std::string TextoAscii(FuzzedDataProvider& dados, std::size_t iMax) {
  std::string sTexto = dados.ConsumeRandomLengthString(iMax);
  for (char& c : sTexto) c = static_cast<char>(c & 0x7F);
  return sTexto;
}

Instante Momento(FuzzedDataProvider& dados) {
  Instante t;
  t.iSegundos = dados.ConsumeIntegral<std::int64_t>();
  t.iNanos = dados.ConsumeIntegralInRange<std::uint32_t>(0, 999999999);
  // Mostly near the years cookies live in, so that both the dates and their ends are tried.
  if (dados.ConsumeBool()) t.iSegundos %= 400LL * 366 * 86400;
  return t;
}

void Registros(FuzzedDataProvider& dados) {
  std::vector<Biscoito> vRegistros;
  while (dados.remaining_bytes() > 0 && vRegistros.size() < 16) {
    Biscoito b;
    b.sNome = TextoAscii(dados, 12);
    b.sValor = TextoAscii(dados, 24);
    b.sDominio = TextoAscii(dados, 16);
    b.sCaminho = TextoAscii(dados, 12);
    b.bSeguro = dados.ConsumeBool();
    b.bHttpOnly = dados.ConsumeBool();
    b.bPersistente = dados.ConsumeBool();
    b.bSoHost = dados.ConsumeBool();
    b.tExpira = Momento(dados);
    b.tCriacao = Momento(dados);
    b.tUltimoAcesso = Momento(dados);
    b.tAtualizado = Momento(dados);
    b.sHostCanonico = TextoAscii(dados, 16);
    vRegistros.push_back(std::move(b));
  }
  ArmazemBiscoitos armazem;
  armazem.Mescla(vRegistros);
  IdaEVolta(armazem);
}

// A date-time read is written back as the same instant, when the file's years hold it.
void DataHora(std::string_view sTexto) {
  const auto tLido = instalador::leRfc3339(sTexto);
  if (!tLido) return;
  TEF_FUZZ_VERIFICA(tLido->iNanos < 1000000000u, "fraction of a second out of range");
  const std::string sEscrito = instalador::formataRfc3339(*tLido);
  const auto tRelido = instalador::leRfc3339(sEscrito);
  TEF_FUZZ_VERIFICA(tRelido.has_value(), "a date-time written does not read back");
  TEF_FUZZ_VERIFICA(*tRelido == NoArquivo(*tLido), "a date-time changed on its way through the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  const std::string_view sResto(reinterpret_cast<const char*>(pDados) + 1, iTam - 1);
  switch (pDados[0] % 3) {
    case 0:
      Arquivo(sResto);
      break;
    case 1: {
      FuzzedDataProvider dados(pDados + 1, iTam - 1);
      Registros(dados);
      break;
    }
    default:
      DataHora(sResto);
      break;
  }
  return 0;
}
