// The tester's window on Windows' own controls: the same window as uVerificaPortas.h on Qt (the same
// constructor over the flow; each click to CVerificaPortas, then the port list shown again), with the
// controls known by their numbers below instead of object names.
#pragma once

#include "janelas/formulario.h"
#include "testador/verifica_portas.h"

namespace janela_testador {
// In the form's tab order: Testar, the list, Fechar, Procurar, Apaga; the labels after them.
enum Controle : int {
  btnTestar = 100,
  mmMensagens,
  btnFechar,
  btnProcurarPinPad,
  btnApagaTabelasPinPad,
  Label1,
  Label2,
  Label3,
  Label8,
  Label4,
  Label6,
  Label5,
  Label7,
};
}  // namespace janela_testador

class TfrmVerificaPortas {
 public:
  explicit TfrmVerificaPortas(testador::CVerificaPortas& fluxo);

  void show() { m_formulario.Mostra(); }
  void close() { m_formulario.Fecha(); }
  janelas::Formulario& Formulario() { return m_formulario; }

 private:
  // A search or an erase holds the window until the PIN pad answers; the cursor says so.
  void ExecutaDemorado(void (testador::CVerificaPortas::*pAcao)());

  testador::CVerificaPortas& m_fluxo;
  janelas::Fonte m_fonte;
  janelas::Fonte m_fonteNegrito;
  janelas::Formulario m_formulario;
};
