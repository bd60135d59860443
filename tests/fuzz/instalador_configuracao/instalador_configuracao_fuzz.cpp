// What the installer is configured with, over any bytes: its settings file "appsettings.json", and the
// store's configuration record that the backend answers to "Config", laid out as the ini files the
// clients read.
//
// Input: byte 0 picks the mode.
//   even  the rest is appsettings.json, read from this process's folder as a run reads it
//   odd   the rest is the body of the "Config" reply; a record read is laid out as rven_gh.ini and
//         equip.tmp, which either read back with the record's values or are refused
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "instalador/InstaladorLoja.h"
#include "instalador/arquivo_ini.h"
#include "instalador/configura.h"
#include "instalador/configuracao.h"
#include "plataforma/pagina_codigo.h"
#include "tests/fuzz/comum/pasta_temporaria.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using instalador::DocumentoIni;

// The text goes through a real file because leAppsettings is handed a folder, not the text. Either
// it returns an error, whose form is checked, or it fills urlBase, which then has to serve
// montaUrl.
void Configuracoes(std::string_view sTexto) {
  fuzz::GravaArquivo(fuzz::PastaTemporaria() / instalador::ARQUIVO_CONFIGURACAO, sTexto);
  std::ostringstream oErros;
  // The third member starts as an empty base URL, so a filled one afterwards can only come from
  // the settings. oErros is declared first because a stream cannot be copied and has to outlive
  // the run that refers to it.
  instalador::Execucao stExecucao{{"InstaladorLoja", "login"}, fuzz::PastaTemporaria().string(), {}, oErros};
  if (const auto erro = instalador::leAppsettings(stExecucao)) {
    TEF_FUZZ_VERIFICA(erro->bEncerra && erro->iStatus == 2, "unusable settings do not end the run with status 2");
    TEF_FUZZ_VERIFICA(erro->sTexto.find(instalador::ARQUIVO_CONFIGURACAO) != std::string::npos,
                      "the error does not name the settings file");
    return;
  }
  TEF_FUZZ_VERIFICA(!stExecucao.urlBase.Vazia(), "settings read without a base URL");
  TEF_FUZZ_VERIFICA(sTexto.find(instalador::MEMBRO_URL_BACKEND) != std::string_view::npos ||
                        sTexto.find('\\') != std::string_view::npos,
                    "a base URL read from a file that does not name its member");
  std::string sUrl;
  // A base that was accepted may still fail to give an address, so an error is allowed here as
  // long as it leaves the run going.
  if (const auto erro = instalador::montaUrl(stExecucao, "Login", sUrl)) {
    TEF_FUZZ_VERIFICA(!erro->bEncerra, "an address failure ends the run");
  }
}

// The laid-out file, read back as lerIni reads it.
DocumentoIni LeDeVolta(const instalador::ArquivoIniPronto& arquivo) {
  std::string sTexto, sErro;
  // The conversion runs inside the check and fills sTexto, so the macro has to evaluate its
  // condition in every build. The same holds for analisaIni below.
  TEF_FUZZ_VERIFICA(plataforma::Windows1252ParaUtf8(arquivo.sBytes, sTexto, sErro), "laid out bytes not Windows-1252");
  DocumentoIni documento;
  TEF_FUZZ_VERIFICA(instalador::analisaIni(sTexto, documento, sErro), "laid out file does not read back");
  return documento;
}

// Presence is checked before the value, so a lost section or key is reported as such and not as a
// differing value. The dereference of pSecao relies on a failed check not returning.
std::string Valor(const DocumentoIni& documento, std::string_view sSecao, std::string_view sChave) {
  const auto* pSecao = documento.AchaSecao(sSecao);
  TEF_FUZZ_VERIFICA(pSecao != nullptr, "a section of the record is missing");
  TEF_FUZZ_VERIFICA(pSecao->Chave(sChave) != nullptr, "a key of the record is missing");
  return pSecao->Valor(sChave);
}

// One decoded record feeds both layouts, and a refusal of the first does not skip the second.
void Registro(std::string_view sCorpo) {
  instalador::respostaAPIConfiguracao stRegistro;
  std::string sErro;
  if (!instalador::decodificaConfiguracao(sCorpo, stRegistro, sErro)) {
    TEF_FUZZ_VERIFICA(!sErro.empty(), "a body refused without a reason");
    return;
  }
  instalador::ArquivoIniPronto arquivo;
  if (const auto erro = instalador::salvaDadosLoja(stRegistro, arquivo)) {
    TEF_FUZZ_VERIFICA(!erro->sTexto.empty(), "a record refused without a reason");
  } else {
    const DocumentoIni documento = LeDeVolta(arquivo);
    const std::string_view sCom = instalador::SECAO_COMUNICACAO;
    const std::string_view sConfig = instalador::SECAO_CONFIG;
    // Ports are compared as decimal text: 8080 has to come back as "8080", with no padding or
    // sign.
    TEF_FUZZ_VERIFICA(Valor(documento, sCom, "IP") == stRegistro.EnderecoIPKpag &&
                          Valor(documento, sCom, "IPKPAG8") == stRegistro.EnderecoKpag8Ssl &&
                          Valor(documento, sCom, "PORTAKPAG8") == std::to_string(stRegistro.PortaKpag8Ssl) &&
                          Valor(documento, sCom, "IPKPAG8S2") == stRegistro.EnderecoKpag8Ssl2 &&
                          Valor(documento, sCom, "PORTAKPAG8S2") == std::to_string(stRegistro.PortaKpag8Ssl2) &&
                          Valor(documento, sCom, "SITEWEB") == stRegistro.SiteWeb,
                      "rven_gh.ini does not read back the record's communication");
    TEF_FUZZ_VERIFICA(Valor(documento, sConfig, "NOMEEMPRESA") == stRegistro.NomeEmpresa &&
                          Valor(documento, sConfig, "NOMELOJA") == stRegistro.NomeLoja &&
                          Valor(documento, sConfig, "CODIGOVM") == std::to_string(stRegistro.CodigoVM),
                      "rven_gh.ini does not read back the record's names");
  }
  // Unlike the layout above, a refusal here is itself a failure, since the two texts passed in are
  // fixed digits. arquivo is reused, so it is read again only once this call has succeeded.
  if (const auto erro = instalador::salvaDadosEquipamento(stRegistro, "0001", "12345678000199", arquivo)) {
    TEF_FUZZ_VERIFICA(false, "equip.tmp, made of numbers only, refused");
  } else {
    const DocumentoIni documento = LeDeVolta(arquivo);
    TEF_FUZZ_VERIFICA(Valor(documento, instalador::SECAO_EQUIPAMENTO, "Numero Loja") ==
                          std::to_string(stRegistro.CodigoLoja),
                      "equip.tmp does not read back the store's number");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  // Without a mode byte there is nothing to pick, and iTam - 1 would wrap round to a huge length.
  if (iTam < 1) return 0;
  // A view into the fuzzer's buffer, good only during this call; an input of one byte gives an
  // empty text.
  const std::string_view sResto(reinterpret_cast<const char*>(pDados) + 1, iTam - 1);
  if (pDados[0] % 2 == 0) {
    Configuracoes(sResto);
  } else {
    Registro(sResto);
  }
  return 0;
}
