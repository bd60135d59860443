// Names of the trace files of one day and the clean-up of old ones.
//
// A day's files share a base name: folder + prefix + "yyyymmdd". The main trace is base + ".dbg" until it
// grows past the size limit, then base + "_001.dbg", "_002.dbg" and so on; the error and SQL traces are
// base + ".err" and base + ".sql".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ArquivosTrace {

inline constexpr std::string_view kExtensaoPrincipal = ".dbg";
inline constexpr std::string_view kExtensaoErro = ".err";
inline constexpr std::string_view kExtensaoSql = ".sql";

// The folder with a path separator at its end, unless it already ends with one.
std::string PastaComSeparador(std::string_view sDiretorio);

// Folder + prefix + "yyyymmdd".
std::string NomeBase(const std::string& sPasta, const std::string& sPrefixo, int iAno, int iMes, int iDia);

// Base + "_" + N with at least three digits + ".dbg".
std::string NomeNumerado(const std::string& sBase, int iNumero);

bool Existe(const std::string& sNome);

// Where the main trace of a day resumes: the highest N of an unbroken run of numbered files that starts at
// "_001", or 0 when "_001" does not exist (the base ".dbg" file is then the main trace).
int NumeroEmUso(const std::string& sBase);

// The first N above iAtual whose numbered file does not exist yet.
int ProximoNumeroLivre(const std::string& sBase, int iAtual);

// Deletes, in the folder (given with its separator), the entries whose names match prefix + "*" + one of
// ".err", ".dbg", ".sql", ".err.7z", ".dbg.7z" and that were last modified before the moment iLimiteMs
// (milliseconds since 1970-01-01 UTC). An entry whose time cannot be read counts as older than any
// moment. Folders are not entered and are never deleted; any failure is passed over.
void ApagaAntigos(const std::string& sPasta, const std::string& sPrefixo, std::int64_t iLimiteMs);

}  // namespace ArquivosTrace
