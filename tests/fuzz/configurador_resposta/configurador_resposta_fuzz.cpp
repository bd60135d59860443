// The configuration client's handling of a reply from the payment host, over any type and body: one
// result and one text for the user every time; a refused reply writes nothing; an accepted one keeps the
// reply's values, and in the normal mode the protected file gives them back byte for byte.
//
// The client's files live in this process's folder ("RVENLOCAL.INI" beside the program, the Windows
// directory for the update mode's "RVEN.INI") and are removed before each input.
//
// Input: byte 0 the reply's type (1, 99, or another), byte 1 the mode (normal, secure, update), byte 2
// how the body is made: as it is in the rest, or as a type 1 message of the fields listed in the rest
// (identifier 0 to 24, value).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Comum/CPrintDeb.h"
#include "configurador/CConfiguraClient.h"
#include "configurador/CMensagemTef.h"
#include "configurador/Configuracoes.h"
#include "configurador/IniConfiguracao.h"
#include "configurador/NumeroDecimal.h"
#include "configurador/QuadroTef.h"
#include "plataforma/chamadas_sistema.h"
#include "tests/fuzz/comum/pasta_temporaria.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCnpj = "12345678000199";
constexpr std::string_view kTextoConcluida = "Atualiza\xE7\xE3o conclu\xED" "da - Reinicie o R-VEN.";
constexpr std::string_view kTextoErroRemoto = "Erro ao tentar configura\xE7\xE3o remota. Tente novamente.";
// How a refusal begins (the first words of each check's text).
constexpr std::string_view kInicioRecusas[] = {"C\xF3" "digo de ", "Porta K-Pag ", "Endere\xE7o IP K-Pag "};
// The fields that the client keeps from a reply.
constexpr int kCamposGuardados[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

struct Ambiente {
  fs::path pastaPrograma;
  std::unique_ptr<CConfiguraClient> pCliente;
  // Reads the protected file as the point-of-sale client does, with the same key.
  std::unique_ptr<CPrintDeb> pTrace;
  std::unique_ptr<IniConfiguracao> pLeitor;
  std::vector<std::string> vMostrados;

  Ambiente() {
    // The trace goes one folder above the program's, so that folder is ours too.
    pastaPrograma = fuzz::PastaTemporaria() / "programa";
    fs::create_directories(pastaPrograma);
    fuzz::GravaArquivo(pastaPrograma / "RVENLOCAL.INI", "");
    if (::setenv("WINDIR", fuzz::PastaTemporaria().c_str(), 1) != 0) std::abort();
    // Each write reaches the disk before it returns; in memory that wait buys nothing here.
    plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pSincronizar, +[](int) { return 0; });
    pCliente = std::make_unique<CConfiguraClient>(pastaPrograma.string());
    TEF_FUZZ_VERIFICA(pCliente->ArquivoLocal(), "the files are not beside the program");
    pCliente->DefineMostrador([this](const std::string& sTexto) { vMostrados.push_back(sTexto); });
    pTrace = std::make_unique<CPrintDeb>("fuzz");
    pTrace->Inicializa(0, fuzz::PastaTemporaria().string(), 30, true);
    std::string sAviso;
    pLeitor = std::make_unique<IniConfiguracao>(ChaveConfiguracao(sAviso), *pTrace);
  }

  void Recomeca() {
    std::error_code erro;
    fs::remove(pCliente->ArquivoProtegido(), erro);
    fs::remove(fuzz::PastaTemporaria() / "RVEN.INI", erro);
    fuzz::GravaArquivo(pCliente->ArquivoPlano(), "");
    vMostrados.clear();
    pCliente->DefineCnpj(kCnpj);
    pCliente->DefinePdv("0001");
  }
};

Ambiente& Amb() {
  static Ambiente ambiente;
  return ambiente;
}

bool ArquivosIntocados(const Ambiente& ambiente) {
  std::error_code erro;
  return !fs::exists(ambiente.pCliente->ArquivoProtegido(), erro) &&
         fs::file_size(ambiente.pCliente->ArquivoPlano(), erro) == 0 && !erro &&
         !fs::exists(fuzz::PastaTemporaria() / "RVEN.INI", erro);
}

void VerificaTipo1(Ambiente& ambiente, std::string_view sCorpo, int iModo, int iResultado) {
  CConfiguraClient& cliente = *ambiente.pCliente;
  TEF_FUZZ_VERIFICA(iResultado == 0 || iResultado == kRespostaInvalida, "a type 1 reply with another result");
  TEF_FUZZ_VERIFICA(ambiente.vMostrados.size() == 1, "not one text shown");
  const std::string& sMostrado = ambiente.vMostrados.front();
  if (iResultado != 0) {
    bool bConhecido = false;
    for (const auto sInicio : kInicioRecusas) bConhecido = bConhecido || sMostrado.starts_with(sInicio);
    TEF_FUZZ_VERIFICA(bConhecido, "a refusal with a text of no check");
    TEF_FUZZ_VERIFICA(ArquivosIntocados(ambiente), "a refused reply wrote to the files");
    return;
  }
  TEF_FUZZ_VERIFICA(sMostrado == kTextoConcluida, "an accepted reply without the completion text");
  CMensagemTef resposta;
  resposta.Desmonta(sCorpo.data(), sCorpo.size());
  if (resposta.ObtemCampo(20) != "1") {
    TEF_FUZZ_VERIFICA(!resposta.ObtemCampo(6).empty() && !resposta.ObtemCampo(8).empty(),
                      "a reply without its servers' addresses accepted");
  }
  bool bCabeCifrado = true;
  for (const int iId : kCamposGuardados) {
    TEF_FUZZ_VERIFICA(cliente.ValorResposta(iId) == resposta.ObtemCampo(iId), "a kept value is not the reply's");
    bCabeCifrado = bCabeCifrado && cliente.ValorResposta(iId).size() <= kMaiorValorCifrado;
  }
  if (iModo != kModoNormal || !bCabeCifrado) return;
  // The protected file gives back, deciphered with the configuration key, what the normal mode wrote.
  struct Chave {
    const char* pcSecao;
    const char* pcChave;
    std::string sValor;
  };
  const Chave aChaves[] = {{"EQUIPAMENTO", "Numero PDV", resposta.ObtemCampo(3)},
                           {"EQUIPAMENTO", "Numero Loja", resposta.ObtemCampo(2)},
                           {"EQUIPAMENTO", "Numero Empresa", resposta.ObtemCampo(1)},
                           {"CONFIGURACAO", "CNPJ", kCnpj},
                           {"COMUNICACAO K-PAG", "IP", resposta.ObtemCampo(6)},
                           {"COMUNICACAO K-PAG", "Porta", resposta.ObtemCampo(7)},
                           {"COMUNICACAO K-PAG", "IPKPAG8", resposta.ObtemCampo(8)},
                           {"COMUNICACAO K-PAG", "PORTAKPAG8", resposta.ObtemCampo(9)}};
  for (const auto& [pcSecao, pcChave, sValor] : aChaves) {
    TEF_FUZZ_VERIFICA(ambiente.pLeitor->LeCifrado(cliente.ArquivoProtegido(), pcSecao, pcChave) == sValor,
                      "a value of the protected file came back otherwise");
  }
}

void VerificaTipo99(const Ambiente& ambiente, std::string_view sCorpo, int iResultado) {
  TEF_FUZZ_VERIFICA(iResultado == kRespostaErroHost, "a type 99 reply with another result");
  TEF_FUZZ_VERIFICA(ambiente.vMostrados.size() == 1, "not one text shown");
  const std::string& sMostrado = ambiente.vMostrados.front();
  if (sMostrado != kTextoErroRemoto) {
    TEF_FUZZ_VERIFICA(!sMostrado.empty() && sCorpo.size() >= 4 && sCorpo.substr(4, sMostrado.size()) == sMostrado,
                      "the host's text is not the body's");
    const auto iTamanho = InteiroDecimal(sCorpo.substr(0, 4));
    TEF_FUZZ_VERIFICA(iTamanho && *iTamanho > 0 && sMostrado.size() <= static_cast<std::size_t>(*iTamanho),
                      "more text shown than the body's length says");
  }
  TEF_FUZZ_VERIFICA(ArquivosIntocados(ambiente), "a host error wrote to the files");
}

std::string MensagemDeCampos(FuzzedDataProvider& dados) {
  CMensagemTef mensagem;
  while (dados.remaining_bytes() > 0) {
    const int iId = dados.ConsumeIntegralInRange<int>(0, 24);
    mensagem.DefineCampo(iId, dados.ConsumeRandomLengthString(48));
  }
  return mensagem.Monta().Texto();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 3) return 0;
  static constexpr int kTipos[] = {kTipoConfiguracao, kTipoErroHost};
  const int iTipo = pDados[0] < 2 * 120 ? kTipos[pDados[0] % 2] : pDados[0];
  const int iModo = pDados[1] % 3;
  std::string sCorpo;
  if (pDados[2] % 2 == 0) {
    sCorpo.assign(reinterpret_cast<const char*>(pDados) + 3, iTam - 3);
  } else {
    FuzzedDataProvider dados(pDados + 3, iTam - 3);
    sCorpo = MensagemDeCampos(dados);
  }

  Ambiente& ambiente = Amb();
  ambiente.Recomeca();
  const int iResultado = ambiente.pCliente->TrataResposta(iTipo, sCorpo, false, iModo);
  if (iTipo == kTipoConfiguracao) {
    VerificaTipo1(ambiente, sCorpo, iModo, iResultado);
  } else if (iTipo == kTipoErroHost) {
    VerificaTipo99(ambiente, sCorpo, iResultado);
  } else {
    TEF_FUZZ_VERIFICA(iResultado == kRespostaTipoInesperado && ambiente.vMostrados.empty(),
                      "a reply of another type handled");
    TEF_FUZZ_VERIFICA(ArquivosIntocados(ambiente), "a reply of another type wrote to the files");
  }
  return 0;
}
