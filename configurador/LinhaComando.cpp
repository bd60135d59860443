/*
 * Turns the argument list into flags that choose between argument mode and the window, and
 * converts the port text.
 */
#include "configurador/LinhaComando.h"

#include "configurador/NumeroDecimal.h"

namespace {

constexpr const char* kOpcaoSegura = "-ssl";
constexpr const char* kOpcaoAtualizacao = "-atualizacao";
constexpr std::size_t kArgumentosCompletos = 5;

}  // namespace

std::string LinhaComando::Argumento(std::size_t iPosicao) const {
  // Positions count from 1, so 0 is refused before the subtraction could wrap around.
  if (iPosicao == 0 || iPosicao > vArgumentos.size()) return {};
  return vArgumentos[iPosicao - 1];
}

LinhaComando LeLinhaComando(const std::vector<std::string>& vArgumentos) {
  LinhaComando linha;
  linha.vArgumentos = vArgumentos;
  // Options are matched exactly, case included, and at any position. They stay in the list and so
  // count as positional arguments too.
  for (const auto& sArgumento : vArgumentos) {
    if (sArgumento == kOpcaoSegura) linha.bSeguro = true;
    if (sArgumento == kOpcaoAtualizacao) linha.bAtualizacao = true;
  }
  bool bCompletos = vArgumentos.size() >= kArgumentosCompletos;
  // An empty text among the first five, such as a blank password, means the set is not complete.
  for (std::size_t i = 0; bCompletos && i < kArgumentosCompletos; ++i) bCompletos = !vArgumentos[i].empty();
  linha.bPorArgumentos = linha.bSeguro || linha.bAtualizacao || bCompletos;
  return linha;
}

std::uint16_t PortaOuPadrao(const std::string& sPorta) {
  const auto iPorta = InteiroDecimal(sPorta);
  // "0", "70000" and "abc" all give the default, with no sign to the caller.
  if (!iPorta || *iPorta < 1 || *iPorta > 65535) return kPortaPadrao;
  return static_cast<std::uint16_t>(*iPorta);
}
