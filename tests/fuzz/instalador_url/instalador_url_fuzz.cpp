// Backend addresses over any texts: a base URL and a command, or a file name under a command, give an
// absolute address or an error, and the slash join gives a clean path.
//
// Input (FuzzedDataProvider): the base URL, the command, the file name, then parts for the slash join.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "instalador/InstaladorLoja.h"
#include "instalador/url.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using instalador::Execucao;
using instalador::Url;

// Whether the text starts with a scheme ("name:").
bool ComEsquema(std::string_view sUrl) {
  const auto iEsquema = sUrl.find(':');
  return iEsquema != std::string_view::npos && iEsquema > 0 &&
         sUrl.substr(0, iEsquema).find_first_of("/?#") == std::string_view::npos;
}

// Whether the text is a URL with a host ("scheme://..."), as every backend address is.
bool ComHost(std::string_view sUrl) { return ComEsquema(sUrl) && sUrl.substr(sUrl.find(':')).starts_with("://"); }

// An address resolved against a base with a host is absolute: it parses and, unless the command named
// another scheme without a host ("mailto:x"), it is a base itself, and resolving it again ends in an
// address that stays as it is. (The URL library may keep a "/." in front of a path that would otherwise
// begin with "//", as in "http://h/.//" for the command "..//"; the next resolution takes it away. Both
// name the same resource.)
void VerificaEndereco(const Execucao& stExecucao, const std::string& sUrl) {
  Url url;
  std::string sErro;
  TEF_FUZZ_VERIFICA(url.Analisa(sUrl, sErro), "a resolved address does not parse");
  if (!ComHost(sUrl)) return;
  std::string sDeNovo, sTerceira;
  TEF_FUZZ_VERIFICA(!instalador::montaUrl(stExecucao, sUrl, sDeNovo), "a resolved address does not resolve again");
  TEF_FUZZ_VERIFICA(!instalador::montaUrl(stExecucao, sDeNovo, sTerceira) && sTerceira == sDeNovo,
                    "resolving a resolved address keeps changing it");
  std::string sSobreSi;
  TEF_FUZZ_VERIFICA(url.Resolve("", sSobreSi, sErro), "an absolute address is not a base");
}

// The slash join: clean, and cleaning it again changes nothing.
void VerificaJuncao(const std::vector<std::string_view>& vPartes) {
  const std::string sJunto = instalador::juntaBarra(vPartes);
  bool bTudoVazio = true;
  for (const auto sParte : vPartes) bTudoVazio = bTudoVazio && sParte.empty();
  if (bTudoVazio) return;
  TEF_FUZZ_VERIFICA(!sJunto.empty(), "nothing left of the parts");
  TEF_FUZZ_VERIFICA(instalador::juntaBarra({sJunto}) == sJunto, "a clean path is cleaned again");
  TEF_FUZZ_VERIFICA(sJunto.find("//") == std::string::npos, "a run of slashes is left");
  TEF_FUZZ_VERIFICA(sJunto == "/" || !sJunto.ends_with('/'), "a trailing slash is left");
  const bool bRaiz = sJunto.starts_with('/');
  std::string_view sFirst;
  for (const auto sParte : vPartes)
    if (!sParte.empty()) {
      sFirst = sParte;
      break;
    }
  TEF_FUZZ_VERIFICA(bRaiz == sFirst.starts_with('/'), "a rooted path became relative or the other way round");
  // Elements: no "." (unless the path is only "."), and ".." only in front of a relative path.
  std::string_view sResto = sJunto;
  if (bRaiz) sResto.remove_prefix(1);
  bool bSoVoltas = true;
  while (!sResto.empty()) {
    const auto iBarra = sResto.find('/');
    const std::string_view sElemento = sResto.substr(0, iBarra);
    sResto = iBarra == std::string_view::npos ? std::string_view{} : sResto.substr(iBarra + 1);
    TEF_FUZZ_VERIFICA(sElemento != "." || sJunto == ".", "a \".\" element is left");
    if (sElemento == "..") {
      TEF_FUZZ_VERIFICA(!bRaiz && bSoVoltas, "a \"..\" is left that could be cancelled");
    } else {
      bSoVoltas = false;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  FuzzedDataProvider dados(pDados, iTam);
  std::string sBase = dados.ConsumeRandomLengthString(64);
  // Mostly a base of the backend's kind, so that the resolution itself is what is tried.
  if (dados.ConsumeBool()) sBase = "http://h" + sBase;
  const std::string sComando = dados.ConsumeRandomLengthString(48);
  const std::string sArquivo = dados.ConsumeRandomLengthString(48);

  std::ostringstream oErros;
  Execucao stExecucao{{}, ".", Url{}, oErros};
  std::string sErro;
  if (stExecucao.urlBase.Analisa(sBase, sErro)) {
    std::string sUrl;
    // A base without a host ("http:") is a well-formed reference that the settings accept; what the URL
    // library makes of a command against it ("/..//x" gives "http://x", or text that does not parse) is
    // not looked at.
    // Nor is a command with a scheme of its own, which replaces the base: "p:/.//h:x/" loses its "/." and
    // becomes "p://h:x/", whose port does not parse.
    const bool bBaseComHost = ComHost(sBase) && !ComEsquema(sComando);
    if (const auto erro = instalador::montaUrl(stExecucao, sComando, sUrl)) {
      TEF_FUZZ_VERIFICA(!erro->sTexto.empty() && !erro->bEncerra, "an address that fails without a reason");
    } else if (bBaseComHost) {
      VerificaEndereco(stExecucao, sUrl);
    }
    if (!instalador::montaUrlArquivo(stExecucao, sComando, sArquivo, sUrl) && bBaseComHost) {
      VerificaEndereco(stExecucao, sUrl);
    }
  } else {
    TEF_FUZZ_VERIFICA(!sErro.empty(), "a base refused without a reason");
  }

  std::vector<std::string> vTextos;
  while (dados.remaining_bytes() > 0 && vTextos.size() < 6) vTextos.push_back(dados.ConsumeRandomLengthString(24));
  VerificaJuncao(std::vector<std::string_view>(vTextos.begin(), vTextos.end()));
  VerificaJuncao({sComando, sArquivo});
  return 0;
}
