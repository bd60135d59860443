// The records that the table source serves, read from a text file of one record a line (format in
// README.md of this folder).
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace fontetabelas {

inline constexpr int kQuantidadeTabelas = 3;

// An ASCII digit (the records and requests are plain text, whatever the locale).
inline bool EhDigito(char c) { return c >= '0' && c <= '9'; }
// The caller's answer area; no record may be longer.
inline constexpr std::size_t kTamanhoAreaResposta = 10240;

// The records of each table (index 0 is table 1), in the order of the file.
struct TabelasDoArquivo {
  std::array<std::vector<std::string>, kQuantidadeTabelas> avsRegistros;
};

enum class ResultadoLeitura { Lido, ArquivoIlegivel, LinhaInvalida };

// Reads the lines of a table file. On failure the tables are left empty and sErro says which line
// ("<sNomeOrigem>:<line>: ...") or why the file could not be read.
ResultadoLeitura LerTabelas(std::istream& entrada, const std::string& sNomeOrigem, TabelasDoArquivo& stTabelas,
                            std::string& sErro);
ResultadoLeitura LerArquivoTabelas(const std::string& sArquivo, TabelasDoArquivo& stTabelas, std::string& sErro);

// Why a record text is not a record: empty when it is one (three digits of length that match its size,
// no longer than the answer area).
std::string DefeitoDoRegistro(const std::string& sRegistro);

}  // namespace fontetabelas
