#include "testador/modo_mensagem.h"

#include <filesystem>

#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"
#include "testador/biblioteca_objetos.h"
#include "testador/operacoes_pinpad.h"
#include "testador/texto.h"

namespace testador {
namespace {

constexpr std::string_view kOpcaoMensagem = "/MSG=";
constexpr char kArquivoResultado[] = "verificaportas.dat";
constexpr char kChaveModelo[] = "MODELO=";
constexpr char kChavePorta[] = "PORTA=";
constexpr char kChaveInformacoes[] = "INFORMACOES=";
constexpr int kPortasPorFabricante = 32;
constexpr int kNaoEncontrado = 0;

std::string ConteudoResultado(int iPorta, const InformacoesPinpad& stInformacoes) {
  return kChaveModelo + std::to_string(stInformacoes.iFabricante) + kFimLinha + kChavePorta +
         std::to_string(iPorta) + kFimLinha + kChaveInformacoes + stInformacoes.sTexto + kFimLinha;
}

}  // namespace

std::optional<std::string> MensagemDoArgumento(std::string_view sArgumento) {
  // Capitals keep every byte in its place, so the text is cut from the argument as typed.
  const std::size_t iOpcao = Maiusculas(sArgumento).find(kOpcaoMensagem);
  if (iOpcao == std::string::npos) return std::nullopt;
  return std::string(sArgumento.substr(iOpcao + kOpcaoMensagem.size()));
}

int ExecutaModoMensagem(const std::string& sMensagem, const std::string& sPastaPrograma) {
  const std::string sCaminho = plataforma::CaminhoNativo(sPastaPrograma + "\\" + kArquivoResultado);
  // A script reads the file whenever the code says "found"; a file of an earlier run must not be there to
  // be read as this run's PIN pad.
  std::error_code erroRemocao;
  std::filesystem::remove(sCaminho, erroRemocao);

  CBibliotecaObjetos objetos;
  COperacoesPinpad pinpad(objetos);
  InformacoesPinpad stInformacoes;
  const int iPorta = pinpad.ProcuraPinpad(sMensagem, stInformacoes);
  if (iPorta < 0) return kNaoEncontrado;
  // "Found" promises the file: a PIN pad whose file cannot be written is reported as not found, so that
  // no script reads a file that is not there (or one of an earlier run that could not be removed).
  std::string sErro;
  if (plataforma::SubstituirArquivo(sCaminho, ConteudoResultado(iPorta, stInformacoes), sErro) !=
      plataforma::FalhaSubstituicao::Nenhuma)
    return kNaoEncontrado;
  return iPorta + kPortasPorFabricante * stInformacoes.iFabricante;
}

}  // namespace testador
