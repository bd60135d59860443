// The deployment file implantacao.ini over any bytes: the check always answers one of its four results,
// every value expands to an end within its bound, and a file with the right validator passes whatever else
// it holds.
//
// Input: byte 0 picks the mode.
//   even  the rest is the file, read from %ALLUSERSPROFILE% by the verb's own check
//   odd   the rest is the file's text, checked for a fixed day, with each key expanded
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "instalador/ini.h"
#include "instalador/validacoesIni.h"
#include "tests/fuzz/comum/pasta_temporaria.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using instalador::DocumentoIni;

constexpr const char* kCnpj = "12345678000199";
constexpr const char* kData = "05032024";
// The bound past which no reference is replaced any more.
constexpr std::size_t kMaiorExpandido = 64 * 1024;

void Arquivo(std::string_view sBytes) {
  static const bool bAmbiente = [] {
    return ::setenv(instalador::VARIAVEL_PERFIL_TODOS, fuzz::PastaTemporaria().c_str(), 1) == 0;
  }();
  TEF_FUZZ_VERIFICA(bAmbiente, "ALLUSERSPROFILE not set");
  fuzz::GravaArquivo(fuzz::PastaTemporaria() / "implantacao.ini", sBytes);
  const int iResultado = instalador::validacoesIni(kCnpj);
  TEF_FUZZ_VERIFICA(iResultado >= instalador::VALIDACAO_OK && iResultado <= instalador::VALIDACAO_CNPJ_DIFERENTE,
                    "a result outside 0 to 3");
}

void Texto(std::string_view sTexto) {
  DocumentoIni documento;
  std::string sErro;
  if (!instalador::analisaIni(sTexto, documento, sErro)) return;

  for (const auto& secao : documento.Secoes()) {
    for (const auto& chave : secao.Chaves()) {
      const std::string sExpandido = instalador::valorExpandido(documento, secao, chave.sNome);
      TEF_FUZZ_VERIFICA(sExpandido.size() <= std::max(kMaiorExpandido, chave.sValor.size()),
                        "a value expanded past its bound");
      if (chave.sValor.find("%(") == std::string::npos) {
        TEF_FUZZ_VERIFICA(sExpandido == chave.sValor, "a value without references changed");
      }
    }
  }
  const int iResultado = instalador::validaImplantacao(documento, kCnpj, kData);
  TEF_FUZZ_VERIFICA(iResultado >= instalador::VALIDACAO_VALIDADOR_DIFERENTE ||
                        documento.AchaSecao(instalador::SECAO_IMPLANTACAO) != nullptr,
                    "a file without the section passed");

  // The right validator and CNPJ in the section: the file passes for that store and no other, whatever
  // the rest of it holds.
  auto& secao = documento.Secao(instalador::SECAO_IMPLANTACAO);
  secao.Define("validador", instalador::digestoMd5(std::string(kCnpj) + kData));
  secao.Define("cnpj", kCnpj);
  TEF_FUZZ_VERIFICA(instalador::validaImplantacao(documento, kCnpj, kData) == instalador::VALIDACAO_OK,
                    "a file with the right validator refused");
  TEF_FUZZ_VERIFICA(instalador::validaImplantacao(documento, "12345678000198", kData) ==
                        instalador::VALIDACAO_CNPJ_DIFERENTE,
                    "a file of another store passed");
  TEF_FUZZ_VERIFICA(instalador::validaImplantacao(documento, kCnpj, "06032024") ==
                        instalador::VALIDACAO_VALIDADOR_DIFERENTE,
                    "a file of another day passed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  const std::string_view sResto(reinterpret_cast<const char*>(pDados) + 1, iTam - 1);
  if (pDados[0] % 2 == 0) {
    Arquivo(sResto);
  } else {
    Texto(sResto);
  }
  return 0;
}
