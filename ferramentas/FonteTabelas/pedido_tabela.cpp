/*
 * Extracts the table and record numbers from a fixed-position request, checking only its length
 * and those three digits.
 */
#include "pedido_tabela.h"

#include "tabelas_arquivo.h"

namespace fontetabelas {

namespace {

constexpr std::size_t kPosicaoTabela = 12;
constexpr std::size_t kPosicaoRegistro = 13;


}  // namespace

std::optional<PedidoTabela> InterpretarPedido(std::string_view sPedido) {
  if (sPedido.size() != kTamanhoPedido) return std::nullopt;
  const char cTabela = sPedido[kPosicaoTabela];
  const char cDezena = sPedido[kPosicaoRegistro];
  const char cUnidade = sPedido[kPosicaoRegistro + 1];
  if (cTabela < '1' || cTabela > '0' + kQuantidadeTabelas || !EhDigito(cDezena) || !EhDigito(cUnidade))
    return std::nullopt;
  PedidoTabela stPedido{cTabela - '0', (cDezena - '0') * 10 + (cUnidade - '0')};
  // Record numbers count from 1 and Atender subtracts 1 to index its list, so "00" must not get
  // through.
  if (stPedido.iRegistro == 0) return std::nullopt;
  return stPedido;
}

}  // namespace fontetabelas
