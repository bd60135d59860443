/*
 * Loads the text file of table records into one list per table, checking each record's declared
 * length against its real one. LerArquivoTabelas opens the file and LerTabelas walks its lines,
 * passing those that are neither blank nor comments to InterpretarLinha, which splits off the
 * table number and has DefeitoDoRegistro judge the rest. An empty fault text means the line is
 * good. The caller receives the whole file or, on failure, empty tables and a message.
 */
#include "tabelas_arquivo.h"

#include <fstream>

namespace fontetabelas {

namespace {

constexpr char kMarcaComentario = '#';
constexpr std::size_t kDigitosTamanho = 3;

bool EhBranco(char c) { return c == ' ' || c == '\t'; }

bool LinhaEmBranco(const std::string& sLinha) {
  for (char c : sLinha) {
    if (!EhBranco(c)) return false;
  }
  return true;
}

// One line "<table> <record>" into its table index and record text; the fault when it is not one.
std::string InterpretarLinha(const std::string& sLinha, int& iTabela, std::string& sRegistro) {
  if (sLinha.empty() || sLinha[0] < '1' || sLinha[0] > '0' + kQuantidadeTabelas)
    return "a linha deve começar pelo número da tabela, de 1 a 3";
  if (sLinha.size() < 2 || !EhBranco(sLinha[1])) return "falta o espaço depois do número da tabela";
  std::size_t iInicio = 1;
  while (iInicio < sLinha.size() && EhBranco(sLinha[iInicio])) ++iInicio;
  // Zero-based index into avsRegistros: table '1' goes to list 0.
  iTabela = sLinha[0] - '1';
  // Blanks inside and at the end of the record belong to it: its length field counts them.
  sRegistro = sLinha.substr(iInicio);
  return DefeitoDoRegistro(sRegistro);
}

}  // namespace

std::string DefeitoDoRegistro(const std::string& sRegistro) {
  if (sRegistro.empty()) return "registro vazio";
  if (sRegistro.size() > kTamanhoAreaResposta)
    return "registro de " + std::to_string(sRegistro.size()) + " caracteres não cabe na área de resposta";
  // The size test comes first so that the three positions exist, and the digit tests ensure that
  // stoul below gets a number.
  if (sRegistro.size() < kDigitosTamanho || !EhDigito(sRegistro[0]) || !EhDigito(sRegistro[1]) ||
      !EhDigito(sRegistro[2]))
    return "o registro deve começar pelo seu tamanho em três dígitos";
  const std::size_t iDeclarado = std::stoul(sRegistro.substr(0, kDigitosTamanho));
  // The declared length counts its own three digits: "005AB" is valid, "002AB" is not.
  if (iDeclarado != sRegistro.size())
    return "tamanho declarado " + sRegistro.substr(0, kDigitosTamanho) + ", registro de " +
           std::to_string(sRegistro.size()) + " caracteres";
  return {};
}

ResultadoLeitura LerTabelas(std::istream& entrada, const std::string& sNomeOrigem, TabelasDoArquivo& stTabelas,
                            std::string& sErro) {
  TabelasDoArquivo stLidas;
  std::string sLinha;
  for (int iNumeroLinha = 1; std::getline(entrada, sLinha); ++iNumeroLinha) {
    // Files edited on Windows end their lines with CR LF.
    if (!sLinha.empty() && sLinha.back() == '\r') sLinha.pop_back();
    // The blank test also catches an empty line before its first character is read. A '#' marks a
    // comment only in the first column; after leading blanks the line is refused.
    if (LinhaEmBranco(sLinha) || sLinha[0] == kMarcaComentario) continue;
    int iTabela = 0;
    std::string sRegistro;
    if (std::string sDefeito = InterpretarLinha(sLinha, iTabela, sRegistro); !sDefeito.empty()) {
      sErro = sNomeOrigem + ":" + std::to_string(iNumeroLinha) + ": " + sDefeito;
      stTabelas = {};
      return ResultadoLeitura::LinhaInvalida;
    }
    // Position in the list is the record number, so the order of lines in the file matters: the
    // third line for table 2 is its record 3.
    stLidas.avsRegistros[iTabela].push_back(std::move(sRegistro));
  }
  // getline stops the loop both at the end of the file and on a read error; bad() tells the second
  // apart, so a partial read is not taken as complete.
  if (entrada.bad()) {
    sErro = sNomeOrigem + ": erro de leitura";
    stTabelas = {};
    return ResultadoLeitura::ArquivoIlegivel;
  }
  stTabelas = std::move(stLidas);
  return ResultadoLeitura::Lido;
}

ResultadoLeitura LerArquivoTabelas(const std::string& sArquivo, TabelasDoArquivo& stTabelas, std::string& sErro) {
  std::ifstream entrada(sArquivo, std::ios::binary);
  if (!entrada) {
    sErro = sArquivo + ": não foi possível abrir o arquivo";
    stTabelas = {};
    return ResultadoLeitura::ArquivoIlegivel;
  }
  return LerTabelas(entrada, sArquivo, stTabelas, sErro);
}

}  // namespace fontetabelas
