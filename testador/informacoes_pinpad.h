// What the PIN pad says about itself, as the technician reads it, and its maker as a number for scripts.
#pragma once

#include <string>
#include <string_view>

#include "DLL/Tessaly/RegistrosTessaly.h"

namespace testador {

struct InformacoesPinpad {
  std::string sTexto;    // one line per field, joined by "\n" (no line end after the last)
  int iFabricante = 0;   // CodigoFabricante of the maker's name
};

// The general information (index "00") of the PIN pad: maker, model, contactless, firmware, version of the
// link it speaks, basic application and serial number, each without the blanks around it; the maker in
// capitals.
InformacoesPinpad LeInformacoes(const PP_GETINFO_PARAM& stInfo);

// 1 VERIFONE, 2 GERTEC, 3 DIONE, 4 INGENICO, 5 SCHLUMBERGER, 6 AXALTO, 7 HYPERCOM, by the first of these
// that the name (in capitals) contains; 0 for any other maker.
int CodigoFabricante(std::string_view sFabricante);

}  // namespace testador
