// Profile (ini) files, read and written as the Windows profile functions do.
//
// On Windows these are GetPrivateProfileStringA, GetPrivateProfileIntA and WritePrivateProfileStringA.
// Elsewhere the same behaviour is built here:
//
// File names. A name without "\" or "/" is that file in the Windows directory (diretorio_windows.h); a
// name with a folder is used as given, a relative one against the current directory, with "\" read as "/".
// A null file name is "win.ini" in the Windows directory.
//
// Text. Bytes pass through unchanged (Windows-1252 at the stores); a UTF-8 byte-order mark is not skipped.
// Lines may end in CRLF, LF or CR. Blanks around every line are ignored. "[name]" opens a section (text
// after "]" ignored; a missing "]" runs the name to the line's end); "key=value" is a key; a line whose
// first non-blank is ";" is a comment; any other line, and anything before the first section, is never
// read. Section and key names compare without regard to case and to spaces around the name passed in;
// of two sections (or two keys in one section) of the same name only the first counts. A value loses
// blanks at both ends and then one pair of matching outer quotes (' or ").
//
// Every call reads the file afresh, so a change made by another process is seen at once. Every write
// reaches the disk before the call returns, and replaces the file whole (a new file in the same folder,
// then a rename), so a crash leaves either the old or the new content; the bytes the write does not
// change stay exactly as they were. New lines end in CRLF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plataforma {

// The value of key pcChave of section pcSecao, copied into pcDestino (iTamanho bytes, NUL included;
// longer values are cut). When the file, the section or the key is missing, pcPadrao is copied instead,
// without its trailing spaces (null means ""). Returns the count of characters copied, NUL excluded.
//
// Lists: with pcSecao null, the names of all sections; with pcChave null, the names of the keys of
// pcSecao. Each name ends in NUL and the list in a second NUL; the count excludes only that last NUL.
// A list that does not fit is cut and still ends in two NULs, and the count is then iTamanho - 2. A name
// that occurs twice is listed once, spelt as it first occurs. pcPadrao is not used for a list.
std::uint32_t LerPerfilTexto(const char* pcSecao, const char* pcChave, const char* pcPadrao, char* pcDestino,
                             std::uint32_t iTamanho, const char* pcArquivo);

// The value of a key read as above, whole, or sPadrao (without trailing spaces) when it is missing.
std::string LerPerfilTexto(const std::string& sSecao, const std::string& sChave, const std::string& sPadrao,
                           const std::string& sArquivo);

// The value of a key as an integer: leading blanks, one optional sign, "0x" for hexadecimal, digits up
// to the first other character ("12abc" is 12, "abc" is 0), modulo 2^32. When the file, the section or
// the key is missing, or the value is empty, iPadrao (as unsigned). -5 reads as 4294967291.
std::uint32_t LerPerfilInteiro(const char* pcSecao, const char* pcChave, std::int32_t iPadrao,
                               const char* pcArquivo);

// Sets key pcChave of section pcSecao to pcValor, written as it is. A missing file or section is made
// (the section at the end of the file), a missing key goes after the last key of its section, an existing
// key is changed in place keeping its spelling. pcValor null deletes the key; pcChave null deletes the
// section's header and keys (other lines of it stay). Deleting what is not there succeeds and changes
// nothing. Fails (false) when pcSecao is null, when the file cannot be read or its folder does not exist,
// or when the new file cannot be written; the file is then as it was. All three null: true (nothing to
// flush).
bool GravarPerfilTexto(const char* pcSecao, const char* pcChave, const char* pcValor, const char* pcArquivo);

// One value for GravarPerfilTextos.
struct GravacaoPerfil {
  std::string sSecao;
  std::string sChave;
  std::string sValor;
};

// Several values written to one file as one change: each exactly as GravarPerfilTexto writes it, in the
// order given, but the file is read and replaced once, so a program that writes many keys pays for one
// trip to the disk. The file ends as the calls one by one would leave it, or stays as it was (false).
bool GravarPerfilTextos(const std::vector<GravacaoPerfil>& vGravacoes, const char* pcArquivo);

}  // namespace plataforma
