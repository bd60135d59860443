/*
 * Keeps the tick and enabled state of the package boxes and writes the ticks to the ini file. User
 * clicks and the standard button both change ticks through DefinirMarcada, which runs a box's
 * handler only when its value changes; ticking one of the three specific boxes disables the other
 * two. The output path is fixed at construction.
 */
#include "seletor/selecao_pacotes.h"

#include <algorithm>

#include "seletor/arquivo_hspkg.h"

namespace seletor {
namespace {

// Shown until the button's first press; later captions alternate between the two below.
constexpr char kLegendaMarcarInicial[] = "Marcar PADRAO";
constexpr char kLegendaMarcar[] = "MARCAR PADRAO";
constexpr char kLegendaDesmarcar[] = "DESMARCAR PADRAO";
constexpr char kArquivoGeradoAntes[] = "Arquivo gerado em [ ";
constexpr char kArquivoGeradoDepois[] = " ]";
constexpr std::string_view kFalhaGravacao = "Unable to write to %s";
constexpr std::string_view kLugarCaminho = "%s";

constexpr Caixa kEspecificos[] = {Caixa::RVEN8, Caixa::RVEN8GP, Caixa::TEFZIM};

std::string TextoFalhaGravacao(const std::string& sCaminho) {
  const std::size_t iLugar = kFalhaGravacao.find(kLugarCaminho);
  // The path is spliced in, not formatted, so a percent sign in it stays literal.
  return std::string(kFalhaGravacao.substr(0, iLugar)) + sCaminho +
         std::string(kFalhaGravacao.substr(iLugar + kLugarCaminho.size()));
}

}  // namespace

CSelecaoPacotes::CSelecaoPacotes(const std::string& sPastaPrograma, VGravacaoPerfil& gravacao, VMensagens& mensagens)
    : m_sLegendaPadrao(kLegendaMarcarInicial),
      m_sCaminhoArquivo(CaminhoArquivoHspkg(sPastaPrograma)),
      m_gravacao(gravacao),
      m_mensagens(mensagens) {}

void CSelecaoPacotes::ClicarCaixa(Caixa caixa) {
  const EstadoCaixa& estado = Estado(caixa);
  // Clicks respect the disabled state here; DefinirMarcada itself does not check it.
  if (!estado.bHabilitada) return;
  DefinirMarcada(caixa, !estado.bMarcada);
}

void CSelecaoPacotes::DefinirMarcada(Caixa caixa, bool bMarcada) {
  EstadoCaixa& estado = m_aCaixas[Indice(caixa)];
  if (estado.bMarcada == bMarcada) return;
  // Stored before the handler runs, because ExcluirEspecificos reads the new value.
  estado.bMarcada = bMarcada;
  ExecutarClique(caixa);
}

void CSelecaoPacotes::ExecutarClique(Caixa caixa) {
  switch (caixa) {
    case Caixa::RVEN8: cbRVEN8Click(); break;
    case Caixa::RVEN8GP: cbRVEN8GPClick(); break;
    case Caixa::TEFZIM: cbTEFZIMClick(); break;
    case Caixa::RVEN5:
    case Caixa::SSL: break;  // no handler of their own
  }
}

void CSelecaoPacotes::cbRVEN8Click() { ExcluirEspecificos(Caixa::RVEN8); }
void CSelecaoPacotes::cbRVEN8GPClick() { ExcluirEspecificos(Caixa::RVEN8GP); }
void CSelecaoPacotes::cbTEFZIMClick() { ExcluirEspecificos(Caixa::TEFZIM); }

void CSelecaoPacotes::ExcluirEspecificos(Caixa caixa) {
  // Ticking TEFZIM disables RVEN8 and RVEN8GP; unticking it enables both.
  const bool bLivres = !Estado(caixa).bMarcada;
  for (Caixa outra : kEspecificos)
    if (outra != caixa) DefinirHabilitada(outra, bLivres);
}

void CSelecaoPacotes::btnMarcarPadraoClick() {
  // The toggle follows its own flag, not the boxes: the second press clears RVEN5, RVEN8 and SSL
  // even if the user ticked them by hand.
  const bool bMarcar = !m_bPadraoMarcado;
  DefinirMarcada(Caixa::RVEN5, bMarcar);
  DefinirMarcada(Caixa::RVEN8, bMarcar);
  DefinirMarcada(Caixa::SSL, bMarcar);
  // Set again whatever R-VEN 8's handler did, also when R-VEN 8 did not change: the standard set leaves
  // the other two specific packages out.
  DefinirHabilitada(Caixa::TEFZIM, !bMarcar);
  DefinirHabilitada(Caixa::RVEN8GP, !bMarcar);
  m_bPadraoMarcado = bMarcar;
  m_sLegendaPadrao = bMarcar ? kLegendaDesmarcar : kLegendaMarcar;
}

void CSelecaoPacotes::btnGerarArquivoClick() {
  MarcacaoCaixas marcadas{};
  // Both arrays are indexed by Caixa, so positions match.
  std::transform(m_aCaixas.begin(), m_aCaixas.end(), marcadas.begin(),
                 [](const EstadoCaixa& estado) { return estado.bMarcada; });
  if (!GravarArquivoHspkg(m_gravacao, m_sCaminhoArquivo, marcadas)) {
    m_mensagens.Erro(TextoFalhaGravacao(m_sCaminhoArquivo));
    return;
  }
  m_mensagens.Informar(kArquivoGeradoAntes + m_sCaminhoArquivo + kArquivoGeradoDepois);
}

}  // namespace seletor
