// The package selector's window on Windows' own controls: the same window as uConfiguraHSPKG.h on Qt
// (the same constructor over the flow; each click to the flow, its state shown again afterwards), with
// the controls known by their numbers below instead of object names.
#pragma once

#include "janelas/formulario.h"
#include "seletor/caixas.h"
#include "seletor/selecao_pacotes.h"

namespace janela_seletor {
enum Controle : int {
  gbConfigurador = 100,
  Label1,
  Label2,
  cbRVEN5,
  cbRVEN8,
  cbRVEN8GP,
  cbTEFZIM,
  cbSSL,
  gbInstrucoes,
  dbInstrucoes,
  btnMarcarPadrao,
  btnGerarArquivo,
  btnFechar,
};
}  // namespace janela_seletor

class TfmrConfiguraHSPKG {
 public:
  explicit TfmrConfiguraHSPKG(seletor::CSelecaoPacotes& fluxo);

  void show() { m_formulario.Mostra(); }
  void close() { m_formulario.Fecha(); }
  janelas::Formulario& Formulario() { return m_formulario; }

 private:
  void CriarCaixa(seletor::Caixa caixa, const char* pcLegenda, janelas::Area area);
  void btnFecharClick();
  // Puts the flow's ticks, enabled states and button caption on the controls.
  void Mostrar();

  seletor::CSelecaoPacotes& m_fluxo;
  janelas::Fonte m_fonteNormal;
  janelas::Fonte m_fonteNegrito;
  janelas::Fonte m_fonteTitulos;
  janelas::Formulario m_formulario;
};

// The control of each box.
janela_seletor::Controle ControleDaCaixa(seletor::Caixa caixa);
