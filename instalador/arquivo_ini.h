// Ini files on disk: Windows-1252 text read into a document, and a document written back whole.
#pragma once

#include <string>

#include "instalador/execucao.h"
#include "instalador/ini.h"

namespace instalador {

inline constexpr const char* ERRO_CRIANDO_ARQUIVO = "Erro criando arquivo ";

// Reads the file into documento. An absent file is an empty document. A file that exists but cannot be
// read, whose bytes are not Windows-1252 text, or whose text breaks the ini rules is an error: the
// caller then leaves the file alone rather than write over what it could not read.
Resultado lerIni(const std::string& nomeArq, DocumentoIni& documento);

// A file's new content, laid out and encoded, ready to take the file's place.
struct ArquivoIniPronto {
  std::string sNome;
  std::string sBytes;
};

// Lays the document out in Windows-1252. A character that Windows-1252 cannot represent, or a value no
// quoting reads back whole, is an error here, before any file is touched.
Resultado preparaIni(const DocumentoIni& dados, const std::string& nomeArq, ArquivoIniPronto& arquivo);

// Replaces the file with the prepared bytes in one step: a failure, even a crash, leaves the old file
// whole. A new file that cannot be made is "Erro criando arquivo " and the path.
Resultado gravaIni(const ArquivoIniPronto& arquivo);

// Sets the keys of dados in a file that other programs write through the profile functions (RVEN.INI),
// found by the profile-file rules (names without regard to case, one key a line, "\\", "#" and ";"
// ordinary characters), so that every line the installer does not set stays byte for byte, and a key of
// the installer's is the one the profile functions read. Each value takes the form textoIni gives it;
// sections the file lacks are appended as textoIni lays them out, and a file that does not exist, or is
// empty, is laid out whole. A value that would take more than one line, or a character Windows-1252
// lacks, is an error before the file is touched.
Resultado atualizaIniPerfil(const DocumentoIni& dados, const std::string& nomeArq);

// preparaIni, then gravaIni.
Resultado escreveIni(const DocumentoIni& dados, const std::string& nomeArq);

}  // namespace instalador
