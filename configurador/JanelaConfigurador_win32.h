// The configurator's window on Windows' own controls: the same window as JanelaConfigurador.h on Qt (the
// same constructor over the flow, the same message boxes, the flow's state shown on every change), with
// the controls known by their numbers below instead of object names.
#pragma once

#include <memory>
#include <string>

#include "janelas/formulario.h"

class CFluxoConfigurador;

namespace janela_configurador {
enum Controle : int {
  GroupBox1 = 100,
  Label4,
  edtIP,
  btIPOK,
  Label1,
  meCNPJ,
  Label2,
  edtSenha,
  Label3,
  edtPDV,
  btConfigura,
  lbAguarde,
  StatusBar1,
};
}  // namespace janela_configurador

class JanelaConfigurador {
 public:
  explicit JanelaConfigurador(CFluxoConfigurador& fluxo);
  ~JanelaConfigurador();

  // A message box with an OK button, as every text of the configurator is shown.
  void MostraMensagem(const std::string& sTexto);

  void show() { m_formulario.Mostra(); }
  void close() { m_formulario.Fecha(); }
  janelas::Formulario& Formulario() { return m_formulario; }

 private:
  void MontaControles();
  void Atualiza();

  CFluxoConfigurador& m_fluxo;
  janelas::Fonte m_fonte;
  janelas::Formulario m_formulario;
};
