// DemoVendaTessaly <porta> [--gravar <arquivo> | --reproduzir <arquivo>] [--trace <pasta>]
//
// A point-of-sale client in miniature that runs a whole card sale through the PIN pad object library:
// loads "Tessaly.dll" by name, makes a PIN pad object, hands it its trace (CPrintDeb, level 8, plain text)
// and its call recorder, and runs the sale, printing each step. With --gravar every call of the object
// goes to the file; with --reproduzir the sale is answered from such a file, with no PIN pad attached.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Comum/CPrintDeb.h"
#include "DLL/Tessaly/Tessaly.h"
#include "ferramentas/DemoVenda/GravadorArquivo.h"
#include "ferramentas/DemoVenda/VendaTessaly.h"
#include "ferramentas/DemoVenda/CargaBiblioteca.h"

namespace {

constexpr const char* NOME_BIBLIOTECA = "Tessaly.dll";
constexpr const char* PREFIXO_TRACE = "demovenda";
constexpr const char* PASTA_TRACE_PADRAO = "trace-demo";
constexpr int NIVEL_TRACE = 8;
constexpr int DIAS_TRACE = 7;
constexpr const char* USO =
    "uso: DemoVendaTessaly <porta> [--gravar <arquivo> | --reproduzir <arquivo>] [--trace <pasta>]\n";

struct Argumentos {
  int iPorta = 0;
  std::string sGravar;
  std::string sReproduzir;
  std::string sPastaTrace = PASTA_TRACE_PADRAO;
};

bool LerArgumentos(int argc, char** argv, Argumentos& stArgs) {
  if (argc < 2) return false;
  stArgs.iPorta = std::atoi(argv[1]);
  if (stArgs.iPorta < 1 || stArgs.iPorta > 99) return false;
  for (int i = 2; i < argc; ++i) {
    const std::string sOpcao = argv[i];
    if (i + 1 >= argc) return false;
    if (sOpcao == "--gravar") stArgs.sGravar = argv[++i];
    else if (sOpcao == "--reproduzir") stArgs.sReproduzir = argv[++i];
    else if (sOpcao == "--trace") stArgs.sPastaTrace = argv[++i];
    else return false;
  }
  return stArgs.sGravar.empty() || stArgs.sReproduzir.empty();
}

using demovenda::Ligar;

}  // namespace

int main(int argc, char** argv) {
  Argumentos stArgs;
  if (!LerArgumentos(argc, argv, stArgs)) {
    std::fputs(USO, stderr);
    return 2;
  }
  demovenda::GravadorArquivo gravador;
  if (!stArgs.sGravar.empty() && !gravador.Gravar(stArgs.sGravar)) {
    std::fprintf(stderr, "não foi possível criar %s\n", stArgs.sGravar.c_str());
    return 1;
  }
  if (!stArgs.sReproduzir.empty() && !gravador.Reproduzir(stArgs.sReproduzir)) {
    std::fprintf(stderr, "não foi possível ler a gravação %s\n", stArgs.sReproduzir.c_str());
    return 1;
  }

  auto pBiblioteca = demovenda::CarregarBiblioteca(NOME_BIBLIOTECA);
  if (!pBiblioteca) return 1;
  decltype(&_CreateInstance) pCriar = nullptr;
  decltype(&_DeleteInstance) pDestruir = nullptr;
  demovenda::OpcoesVenda stOpcoes;
  if (!Ligar(*pBiblioteca, "_CreateInstance", pCriar) || !Ligar(*pBiblioteca, "_DeleteInstance", pDestruir) ||
      !Ligar(*pBiblioteca, "_LiberaTexto", stOpcoes.pLiberaTexto))
    return 1;

  std::error_code erro;
  std::filesystem::create_directories(stArgs.sPastaTrace, erro);
  CPrintDeb trace(PREFIXO_TRACE);
  trace.Inicializa(NIVEL_TRACE, stArgs.sPastaTrace, DIAS_TRACE, true);

  VTessaly* pPinpad = pCriar();
  if (!pPinpad) return 1;
  pPinpad->Configura("", &trace, &gravador, 0);
  char acPorta[3];
  std::snprintf(acPorta, sizeof acPorta, "%02d", stArgs.iPorta);
  stOpcoes.sPorta = acPorta;
  stOpcoes.bReproducao = !stArgs.sReproduzir.empty();
  std::printf("%s %s\n", stOpcoes.bReproducao ? "reproduzindo a venda gravada em" : "venda pelo PIN pad em COM",
              stOpcoes.bReproducao ? stArgs.sReproduzir.c_str() : acPorta);
  const demovenda::ResultadoVenda stResultado = demovenda::ExecutarVenda(*pPinpad, stOpcoes, stdout);
  pDestruir(pPinpad);
  trace.Fecha();

  bool bOk = stResultado.bAprovada;
  if (stOpcoes.bReproducao) {
    std::printf("reprodução: %d chamadas sem resposta gravada, %zu respostas gravadas não usadas\n", gravador.Falhas(),
                gravador.Restantes());
    bOk = bOk && gravador.Falhas() == 0 && gravador.Restantes() == 0;
  }
  return bOk ? 0 : 1;
}
