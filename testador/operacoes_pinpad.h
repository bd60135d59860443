// What this program does with the PIN pad, always through the PIN pad object library: every operation
// makes its own object, opens the port, works, closes the port and destroys the object, so nothing stays
// open between two of them.
#pragma once

#include <string>

#include "testador/biblioteca_objetos.h"
#include "testador/informacoes_pinpad.h"

namespace testador {

// The library file of the PIN pad objects.
inline constexpr char kBibliotecaPinpad[] = "tessaly.dll";

class COperacoesPinpad {
 public:
  explicit COperacoesPinpad(CBibliotecaObjetos& objetos) : m_objetos(objetos) {}

  // True when a PIN pad answered on COM<iPorta> and took sMensagem on its display, where the text stays
  // after the port is closed. stInformacoes then holds what it said about itself.
  bool ConsultaPinpad(int iPorta, const std::string& sMensagem, InformacoesPinpad& stInformacoes);

  // The first port from COM1 to COM32 that opens and has a PIN pad that ConsultaPinpad finds, with its
  // information; -1 when none has.
  int ProcuraPinpad(const std::string& sMensagem, InformacoesPinpad& stInformacoes);

  // Loads empty tables for the four networks under an old time stamp, so that the next card reading finds
  // the tables out of date and has them loaded again. True when the PIN pad took the whole load.
  bool ApagaTabelasPinpad(int iPorta);

 private:
  // A configured object with its port open, or null (the object already destroyed).
  VTessaly* AbrePinpad(int iPorta);
  // Closes the port with sMensagem left on the display and destroys the object.
  void FechaPinpad(VTessaly* pPinpad, const std::string& sMensagem);

  CBibliotecaObjetos& m_objetos;
};

}  // namespace testador
