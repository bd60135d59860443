// What the package selector does on each click, without any widget: the window shows this state and
// passes the clicks in.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "seletor/caixas.h"
#include "seletor/gravacao_perfil.h"
#include "seletor/mensagens.h"

namespace seletor {

struct EstadoCaixa {
  bool bMarcada = false;
  bool bHabilitada = true;
};

class CSelecaoPacotes {
 public:
  // sPastaPrograma: the folder where hspkg.ini goes (the program's own in the window).
  CSelecaoPacotes(const std::string& sPastaPrograma, VGravacaoPerfil& gravacao, VMensagens& mensagens);

  // The user clicked the box: its tick flips and its handler runs. A disabled box takes no click.
  void ClicarCaixa(Caixa caixa);

  // Ticks the standard set, or unticks it when it was ticked by this button.
  void btnMarcarPadraoClick();

  // Writes hspkg.ini from the boxes and says where, or which file it could not write.
  void btnGerarArquivoClick();

  const EstadoCaixa& Estado(Caixa caixa) const { return m_aCaixas[Indice(caixa)]; }
  bool PadraoMarcado() const { return m_bPadraoMarcado; }
  std::string_view LegendaBotaoPadrao() const { return m_sLegendaPadrao; }
  const std::string& CaminhoArquivo() const { return m_sCaminhoArquivo; }

 private:
  // A tick changed by the program runs the box's handler exactly as a click would, and only when the
  // tick really changes.
  void DefinirMarcada(Caixa caixa, bool bMarcada);
  void DefinirHabilitada(Caixa caixa, bool bHabilitada) { m_aCaixas[Indice(caixa)].bHabilitada = bHabilitada; }
  void ExecutarClique(Caixa caixa);

  void cbRVEN8Click();
  void cbRVEN8GPClick();
  void cbTEFZIMClick();
  // R-VEN 8, R-VEN 8 GP and TEF ZIM exclude one another: a ticked one disables the other two, unticked it
  // gives them back. Only the enabled state changes; the others keep their ticks.
  void ExcluirEspecificos(Caixa caixa);

  std::array<EstadoCaixa, kQuantidadeCaixas> m_aCaixas{};
  bool m_bPadraoMarcado = false;
  std::string_view m_sLegendaPadrao;
  const std::string m_sCaminhoArquivo;
  VGravacaoPerfil& m_gravacao;
  VMensagens& m_mensagens;
};

}  // namespace seletor
