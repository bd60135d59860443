// LeitorTrace: prints the text of an enciphered Pinvex trace or a scrambled CPrintDeb trace.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "ferramentas/LeitorTrace/LeitorTrace.h"

namespace {

constexpr int SAIDA_OK = 0;
// Also the status when the text cannot be written out.
constexpr int SAIDA_ARQUIVO_INVALIDO = 1;
constexpr int SAIDA_USO = 2;

constexpr const char* AJUDA =
    "Uso: LeitorTrace [--tipo auto|pinvex|printdeb] [--saida ARQUIVO] TRACE\n"
    "\n"
    "Devolve o texto de um arquivo de trace gravado sem a opcao de texto plano:\n"
    "  pinvex    trace de depuracao ou serial da biblioteca Pinvex, cifrado em blocos DES de 8 bytes\n"
    "  printdeb  trace .dbg/.err/.sql do CPrintDeb, embaralhado com a mascara de um byte\n"
    "  auto      (padrao) tenta pinvex e, se o arquivo nao for um, printdeb\n"
    "\n"
    "Opcoes:\n"
    "  -t, --tipo TIPO      o tipo do arquivo (auto, pinvex ou printdeb)\n"
    "  -o, --saida ARQUIVO  grava o texto em ARQUIVO em vez da saida padrao\n"
    "  -h, --help           mostra esta ajuda\n"
    "\n"
    "O texto sai byte a byte como foi gravado (Windows-1252, fins de linha e codigos de cor inclusive).\n"
    "A chave DES e a mascara sao as desta compilacao (PINVEX_CHAVE_TRACE, TEF_MASCARA_TRACE).\n"
    "\n"
    "Saida: 0 texto devolvido; 1 arquivo ilegivel ou que nao e um trace do tipo; 2 linha de comando errada.\n";

struct Opcoes {
  leitortrace::TipoTrace tipo = leitortrace::TipoTrace::Automatico;
  std::string sEntrada;
  // No value means standard output.
  std::optional<std::string> sSaida;
  bool bAjuda = false;
};

int ErroDeUso(const std::string& sMotivo) {
  std::cerr << "LeitorTrace: " << sMotivo << "\n(LeitorTrace --help mostra o uso)\n";
  return SAIDA_USO;
}

// Reads the command line; on a mistake returns the exit status after saying what is wrong.
std::optional<int> LerOpcoes(int iArgs, char** ppcArgs, Opcoes& stOpcoes) {
  for (int i = 1; i < iArgs; ++i) {
    const std::string sArg = ppcArgs[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it again
    // as an option. Even an argument that starts with '-' is taken as the value.
    const auto Valor = [&]() -> std::optional<std::string> {
      if (i + 1 >= iArgs) return std::nullopt;
      return std::string(ppcArgs[++i]);
    };
    if (sArg == "-h" || sArg == "--help") {
      stOpcoes.bAjuda = true;
    } else if (sArg == "-t" || sArg == "--tipo") {
      const auto sTipo = Valor();
      // A missing value and an unknown name both end up empty and share one message.
      const auto tipo = sTipo ? leitortrace::TipoPorNome(*sTipo) : std::nullopt;
      if (!tipo) return ErroDeUso("--tipo pede auto, pinvex ou printdeb");
      stOpcoes.tipo = *tipo;
    } else if (sArg == "-o" || sArg == "--saida") {
      stOpcoes.sSaida = Valor();
      if (!stOpcoes.sSaida || stOpcoes.sSaida->empty()) return ErroDeUso("--saida pede o nome de um arquivo");
    } else if (sArg.size() > 1 && sArg[0] == '-') {
      return ErroDeUso("opcao desconhecida: " + sArg);
    } else if (!stOpcoes.sEntrada.empty()) {
      return ErroDeUso("um arquivo de trace por vez");
    } else {
      stOpcoes.sEntrada = sArg;
    }
  }
  // Checked after the whole line is read, so --help needs no trace file, yet a mistake elsewhere
  // on the line is still reported instead of the help.
  if (!stOpcoes.bAjuda && stOpcoes.sEntrada.empty()) return ErroDeUso("falta o arquivo de trace");
  return std::nullopt;
}

// The whole file into sConteudo; 0, or the system's error number. A folder, or a file that fails half-way,
// is an error like a missing file (the C++ streams would throw from inside the read instead).
int LerArquivo(const std::string& sCaminho, std::string& sConteudo) {
  // Binary mode, because the trace is bytes, not lines of text.
  std::FILE* pArquivo = std::fopen(sCaminho.c_str(), "rb");
  if (!pArquivo) return errno;
  char acBloco[65536];
  std::size_t iLidos;
  while ((iLidos = std::fread(acBloco, 1, sizeof acBloco, pArquivo)) > 0) sConteudo.append(acBloco, iLidos);
  // fread returns 0 both at the end and on failure, and ferror tells them apart; it must be asked
  // before fclose. EIO stands in when errno is 0, since returning 0 would pass for success.
  const int iErro = std::ferror(pArquivo) ? (errno ? errno : EIO) : 0;
  std::fclose(pArquivo);
  return iErro;
}

}  // namespace

int main(int iArgs, char** ppcArgs) {
  Opcoes stOpcoes;
  // A value here is an exit status already explained on standard error; none means go on.
  if (const auto iSaida = LerOpcoes(iArgs, ppcArgs, stOpcoes)) return *iSaida;
  if (stOpcoes.bAjuda) {
    std::cout << AJUDA;
    return SAIDA_OK;
  }

  std::string sConteudo;
  if (const int iErro = LerArquivo(stOpcoes.sEntrada, sConteudo)) {
    std::cerr << "LeitorTrace: nao foi possivel ler " << stOpcoes.sEntrada << ": " << std::strerror(iErro) << '\n';
    return SAIDA_ARQUIVO_INVALIDO;
  }
  const leitortrace::Leitura leitura = leitortrace::LerTrace(sConteudo, stOpcoes.tipo);
  if (!leitura.bOk) {
    std::cerr << "LeitorTrace: " << stOpcoes.sEntrada << ": " << leitura.sErro << '\n';
    return SAIDA_ARQUIVO_INVALIDO;
  }

  if (!stOpcoes.sSaida) {
    std::cout.write(leitura.sTexto.data(), static_cast<std::streamsize>(leitura.sTexto.size()));
    // Flushed before the stream is tested, so that a failure to write buffered text, as on a full
    // disk, shows in the exit status.
    std::cout.flush();
    return std::cout ? SAIDA_OK : SAIDA_ARQUIVO_INVALIDO;
  }
  // Written whole to a new file beside the target, then put in its place: a failure leaves no half file.
  const std::string sTemporario = *stOpcoes.sSaida + ".tmp";
  std::error_code erro;
  {
    std::ofstream saida(sTemporario, std::ios::binary | std::ios::trunc);
    saida.write(leitura.sTexto.data(), static_cast<std::streamsize>(leitura.sTexto.size()));
    // Closing writes out what is still buffered, so the test must come after it. That one test
    // also covers a file that could not be opened, as the write then fails.
    saida.close();
    if (!saida) {
      std::cerr << "LeitorTrace: nao foi possivel gravar " << *stOpcoes.sSaida << '\n';
      // Given an error code, remove does not throw; its outcome is ignored because the run has
      // already failed.
      std::filesystem::remove(sTemporario, erro);
      return SAIDA_ARQUIVO_INVALIDO;
    }
  }
  // An existing target is replaced only here, once the whole text has been written; until then its
  // old content stays.
  std::filesystem::rename(sTemporario, *stOpcoes.sSaida, erro);
  if (erro) {
    // The message is printed before the clean-up, because remove reuses erro and would overwrite
    // the reason.
    std::cerr << "LeitorTrace: nao foi possivel gravar " << *stOpcoes.sSaida << ": " << erro.message() << '\n';
    std::filesystem::remove(sTemporario, erro);
    return SAIDA_ARQUIVO_INVALIDO;
  }
  return SAIDA_OK;
}
