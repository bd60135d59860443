// What the tester's window does on each button, without any widget: the window shows the port list this
// keeps and passes the clicks in; the answers go out as message boxes.
#pragma once

#include <string>

#include "testador/biblioteca_objetos.h"
#include "testador/mensagens.h"
#include "testador/operacoes_pinpad.h"

namespace testador {

// What a PIN pad found by the window's buttons shows on its display.
inline constexpr char kMensagemTestePinpad[] = "*   TESTE OK   **   TESTE OK   *";

class CVerificaPortas {
 public:
  explicit CVerificaPortas(VMensagens& mensagens) : m_mensagens(mensagens) {}

  // Tries every port; the list becomes the text of mmMensagens.
  void btnTestarClick();
  // Looks for the PIN pad and says where it is and what it is.
  void btnProcurarPinPadClick();
  // Looks for the PIN pad and erases its tables.
  void btnApagaTabelasPinPadClick();

  // The text of mmMensagens: one line per port, each ended by CR LF (Windows-1252).
  const std::string& Mensagens() const { return m_sMensagens; }

 private:
  // The port of the PIN pad the search found, or -1 after the box that says there is none.
  int ProcuraOuAvisa(const char* pcSemPinpad, InformacoesPinpad& stInformacoes);

  VMensagens& m_mensagens;
  CBibliotecaObjetos m_objetos;
  COperacoesPinpad m_pinpad{m_objetos};
  std::string m_sMensagens;
};

}  // namespace testador
