// Turns a trace file written without the plain-text flag back into its text: the enciphered traces of
// the Pinvex library (DES blocks, DLL/Pinvex/BlocoTrace.h) and the scrambled traces of CPrintDeb (one-byte
// mask, Comum/MascaraTrace.h). The key and the mask are this build's, as the writers use them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace leitortrace {

enum class TipoTrace { Automatico, Pinvex, PrintDeb };

struct Leitura {
  bool bOk = false;
  TipoTrace tipo = TipoTrace::Automatico;  // the kind the file was read as
  std::string sTexto;                      // the text, byte for byte as it was written
  std::string sErro;                       // why the file is not a trace of that kind
};

// "pinvex", "printdeb" or "auto".
std::optional<TipoTrace> TipoPorNome(std::string_view sNome);
const char* NomeDoTipo(TipoTrace tipo);

// A Pinvex trace: a whole number of 8-byte blocks, each deciphering to a length of 1 to 6.
Leitura LerTracePinvex(std::string_view sConteudo);
// A CPrintDeb trace: once unscrambled, lines that start with their "dd/mm/aaaa hh:mm:ss:mmm" stamp, the
// last one ended by its line feed.
Leitura LerTracePrintDeb(std::string_view sConteudo);
// Of the given kind, or automatically: a Pinvex trace when the file reads as one, else a CPrintDeb trace.
Leitura LerTrace(std::string_view sConteudo, TipoTrace tipo);

}  // namespace leitortrace
