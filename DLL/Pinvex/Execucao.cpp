#include "DLL/Pinvex/Execucao.h"

#include <algorithm>
#include <cstring>

#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Pinpadthread.h"
#include "DLL/Pinvex/Retornos.h"

namespace pinvex {
namespace {

// Response record: data length at offset 6, data from offset 9.
constexpr std::size_t POS_TAMANHO_DADOS = 6;
constexpr std::size_t POS_DADOS = 9;

}  // namespace

int VerificarAberta() { return Biblioteca().bAberta ? RET_OK : RET_NAO_ABERTA; }

int VerificarLivre() {
  if (!Biblioteca().bAberta) return RET_NAO_ABERTA;
  return Biblioteca().bComandoEmAndamento ? RET_NAO_PERMITIDO : RET_OK;
}

std::size_t CopiarDados(char* pcSaida) {
  const auto& acBuffer = Biblioteca().acBufferComando;
  const int iDeclarado = LerNumero(acBuffer.data() + POS_TAMANHO_DADOS, TAM_CAMPO_TAMANHO);
  const auto iTamanho = static_cast<std::size_t>(std::max(0, iDeclarado));
  std::memcpy(pcSaida, acBuffer.data() + POS_DADOS, iTamanho);
  return iTamanho;
}

int Executar(const MontadorRegistro& registro, std::string_view sMnemonico, std::uint32_t iLimiteMs,
             char* pcSaida) {
  if (!PinpadSendCommand(registro.Dados(), registro.Tamanho())) return RET_FALHA_COMUNICACAO;
  const int iStatus = PinpadWaitResponse(sMnemonico.data(), iLimiteMs, nullptr);
  if (iStatus == RET_OK && pcSaida != nullptr) CopiarDados(pcSaida);
  return iStatus;
}

}  // namespace pinvex
