#include "fonte_tabelas.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>

#include "pedido_tabela.h"
#include "plataforma/biblioteca.h"
#include "plataforma/caminhos.h"
#include "registro_chamadas.h"
#include "tabelas_arquivo.h"

namespace fontetabelas {

namespace {

constexpr const char* kVariavelArquivo = "FONTE_TABELAS";
constexpr const char* kArquivoPadrao = "FonteTabelas.txt";

constexpr std::int32_t kFimDaTabela = 0;
constexpr std::int32_t kFalhaPedido = -1;
constexpr std::int32_t kFalhaArquivo = -2;
constexpr std::int32_t kFalhaLinha = -3;

// The file as it was at the start of the current update. The PIN pad library calls from one thread at a
// time, but a test host may not; the lock also keeps the lines of the record of calls whole.
struct EstadoFonte {
  std::mutex mtxChamada;
  bool bLido = false;
  TabelasDoArquivo stTabelas;
};

EstadoFonte& Estado() {
  static EstadoFonte stEstado;
  return stEstado;
}

// The file named by FONTE_TABELAS, else FonteTabelas.txt in the folder of this library; empty when the
// library cannot tell where it was loaded from.
std::string ArquivoDeTabelas() {
  if (const char* pcArquivo = std::getenv(kVariavelArquivo); pcArquivo != nullptr && *pcArquivo != '\0')
    return plataforma::CaminhoNativo(pcArquivo);
  const std::string sModulo = plataforma::CaminhoDoModulo(reinterpret_cast<const void*>(&ArquivoDeTabelas));
  if (sModulo.empty()) return {};
  return (std::filesystem::path(sModulo).parent_path() / kArquivoPadrao).string();
}

std::int32_t LerArquivo(EstadoFonte& stEstado) {
  stEstado.bLido = false;
  const std::string sArquivo = ArquivoDeTabelas();
  if (sArquivo.empty()) {
    std::cerr << "FonteTabelas: a pasta da biblioteca não foi encontrada\n";
    return kFalhaArquivo;
  }
  std::string sErro;
  switch (LerArquivoTabelas(sArquivo, stEstado.stTabelas, sErro)) {
    case ResultadoLeitura::Lido:
      stEstado.bLido = true;
      return 0;
    case ResultadoLeitura::ArquivoIlegivel:
      std::cerr << "FonteTabelas: " << sErro << '\n';
      return kFalhaArquivo;
    case ResultadoLeitura::LinhaInvalida:
      std::cerr << "FonteTabelas: " << sErro << '\n';
      return kFalhaLinha;
  }
  return kFalhaArquivo;
}

std::int32_t Atender(EstadoFonte& stEstado, const char* pcPedido, char* pcResposta) {
  if (pcPedido == nullptr || pcResposta == nullptr) return kFalhaPedido;
  const auto stPedido = InterpretarPedido(std::string_view(pcPedido, kTamanhoPedido));
  if (!stPedido) return kFalhaPedido;
  // Record 01 of table 1 starts an update: the file is read then and kept, so that one update sees one
  // file even when it is edited meanwhile. A call that finds nothing kept reads it as well.
  if ((stPedido->iTabela == 1 && stPedido->iRegistro == 1) || !stEstado.bLido) {
    if (const std::int32_t iLeitura = LerArquivo(stEstado); iLeitura < 0) return iLeitura;
  }
  const auto& vsRegistros = stEstado.stTabelas.avsRegistros[stPedido->iTabela - 1];
  if (static_cast<std::size_t>(stPedido->iRegistro) > vsRegistros.size()) return kFimDaTabela;
  const std::string& sRegistro = vsRegistros[stPedido->iRegistro - 1];
  // Reading the file refused any record longer than the answer area.
  std::copy(sRegistro.begin(), sRegistro.end(), pcResposta);
  return static_cast<std::int32_t>(sRegistro.size());
}

}  // namespace

}  // namespace fontetabelas

TEF_EXPORTA std::int32_t TEF_CHAMADA TEF_GetTable(std::uintptr_t uiContexto, const char* pcPedido, char* pcResposta,
                                                  std::int32_t iValor) {
  using namespace fontetabelas;
  // Nothing may be thrown into the host.
  try {
    EstadoFonte& stEstado = Estado();
    std::lock_guard<std::mutex> trava(stEstado.mtxChamada);
    const std::int32_t iResultado = Atender(stEstado, pcPedido, pcResposta);
    RegistrarChamada(LinhaDeRegistro(pcPedido, uiContexto, iValor, iResultado));
    return iResultado;
  } catch (const std::exception& erro) {
    std::cerr << "FonteTabelas: " << erro.what() << '\n';
    return kFalhaArquivo;
  }
}
