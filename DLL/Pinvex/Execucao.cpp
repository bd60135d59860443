#include "DLL/Pinvex/Execucao.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Pinpadthread.h"
#include "DLL/Pinvex/Retornos.h"

namespace pinvex {
namespace {

// Response record: data length at offset 6, data from offset 9.
constexpr std::size_t POS_TAMANHO_DADOS = 6;
constexpr std::size_t POS_DADOS = 9;
constexpr std::size_t MAX_DADOS_RESPOSTA = 999;

struct SaidaDocumentada {
  std::string_view sMnemonico;
  std::size_t iTamanho;
};

// The callers' areas that are smaller than the longest answer, with their documented sizes: the encrypted
// buffer, the DUKPT key serial number, the table timestamp, the working key's answer, the PIN pad
// information record, the PIN block with its key serial number, and the event record (a magnetic
// event's three tracks end at 225).
constexpr std::array<SaidaDocumentada, 7> SAIDAS_DOCUMENTADAS{{
    {"ENB", 16},
    {"GDU", 20},
    {"GTS", 10},
    {"DWK", 256},
    {"GIN", 240},
    {"GPN", 36},
    {"CKE", 225},
}};

}  // namespace

std::size_t TamanhoMaximoSaida(std::string_view sMnemonico) {
  for (const auto& stSaida : SAIDAS_DOCUMENTADAS)
    if (stSaida.sMnemonico == sMnemonico) return stSaida.iTamanho;
  return MAX_DADOS_RESPOSTA;
}

int VerificarAberta() { return Biblioteca().bAberta ? RET_OK : RET_NAO_ABERTA; }

int VerificarLivre() {
  if (!Biblioteca().bAberta) return RET_NAO_ABERTA;
  return Biblioteca().bComandoEmAndamento ? RET_NAO_PERMITIDO : RET_OK;
}

std::size_t CopiarDados(char* pcSaida, std::string_view sMnemonico) {
  const auto& stEstado = Biblioteca();
  const auto& acBuffer = stEstado.acBufferComando;
  const int iDeclarado = LerNumero(acBuffer.data() + POS_TAMANHO_DADOS, TAM_CAMPO_TAMANHO);
  const std::size_t iChegou = stEstado.iTamResposta > POS_DADOS ? stEstado.iTamResposta - POS_DADOS : 0;
  const std::size_t iTamanho =
      std::min({static_cast<std::size_t>(std::max(0, iDeclarado)), iChegou, TamanhoMaximoSaida(sMnemonico)});
  std::memcpy(pcSaida, acBuffer.data() + POS_DADOS, iTamanho);
  return iTamanho;
}

int Executar(const MontadorRegistro& registro, std::string_view sMnemonico, std::uint32_t iLimiteMs,
             char* pcSaida) {
  if (!PinpadSendCommand(registro.Dados(), registro.Tamanho())) return RET_FALHA_COMUNICACAO;
  const int iStatus = PinpadWaitResponse(sMnemonico.data(), iLimiteMs, nullptr);
  if (iStatus == RET_OK && pcSaida != nullptr) CopiarDados(pcSaida, sMnemonico);
  return iStatus;
}

}  // namespace pinvex
