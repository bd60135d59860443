/*
 * Formats a table request and its outcome as one line of text and appends it to an optional file;
 * TEF_GetTable does both under its lock, after the result is known.
 */
#include "registro_chamadas.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "pedido_tabela.h"
#include "plataforma/caminhos.h"

namespace fontetabelas {

namespace {

constexpr char kCaractereControle = '?';
constexpr const char* kPedidoAusente = "(nulo)";

}  // namespace

std::string LinhaDeRegistro(const char* pcPedido, std::uintptr_t uiContexto, std::int32_t iValor,
                            std::int32_t iResultado) {
  std::string sLinha;
  if (pcPedido == nullptr) {
    sLinha = kPedidoAusente;
  } else {
    // Copies a fixed count without looking for a terminator, so the area must hold 17 readable
    // characters.
    sLinha.assign(pcPedido, kTamanhoPedido);
    for (char& c : sLinha) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
      // masked too.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = kCaractereControle;
    }
  }
  sLinha += ' ' + std::to_string(uiContexto) + ' ' + std::to_string(iValor) + ' ' + std::to_string(iResultado);
  return sLinha;
}

void RegistrarChamada(const std::string& sLinha) {
  const char* pcArquivo = std::getenv(kVariavelRegistro);
  if (pcArquivo == nullptr || *pcArquivo == '\0') return;
  const std::string sArquivo = plataforma::CaminhoNativo(pcArquivo);
  std::ofstream saida(sArquivo, std::ios::binary | std::ios::app);
  saida << sLinha << '\n';
  // Forces the write now, so that the test below also sees a failure that buffering would hide.
  saida.flush();
  if (!saida) std::cerr << "FonteTabelas: não foi possível registrar a chamada em " << sArquivo << '\n';
}

}  // namespace fontetabelas
