// HostPagamento: the payment host stand-in as a program, until its standard input closes.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "HostPagamento.h"

namespace {

constexpr const char* AJUDA = R"(uso: HostPagamento [opções]
Substituto do host de pagamento em 127.0.0.1 (TCP), até a entrada padrão fechar.
  --porta N              porta (padrão: uma livre, mostrada ao iniciar)
  --campo NNNN=VALOR     campo da resposta de tipo 1 (pode repetir, na ordem dada)
  --erro TEXTO           responde tipo 99 com este texto
  --pedacos N            envia a resposta em N pedaços
  --pausa MS             pausa entre os pedaços
  --atraso MS            espera antes de responder
  --derruba              fecha a conexão em vez de responder
  --fecha                fecha a conexão depois de responder
  --atraso-escuta MS     só começa a escutar depois deste tempo
  --registro ARQ         ao terminar, grava os pedidos recebidos (um quadro por linha, em hexadecimal)
  --help                 esta ajuda
)";

// Two uppercase digits a byte, high half first: 0x3A gives "3A". The loop variable is unsigned so
// that bytes from 0x80 up do not produce a negative index.
std::string Hexadecimal(std::string_view sBytes) {
  static constexpr char kDigitos[] = "0123456789ABCDEF";
  std::string sTexto;
  for (const unsigned char c : sBytes) {
    sTexto += kDigitos[c >> 4];
    sTexto += kDigitos[c & 0x0F];
  }
  return sTexto;
}

}  // namespace

// Builds one scenario from the options, serves it until standard input ends, then writes the
// record if asked. Returns 0 on success or help, 1 when the port cannot be taken and 2 for a bad
// command line.
int main(int argc, char** argv) {
  host_pagamento::Cenario cenario;
  std::vector<std::pair<int, std::string>> vCampos;
  std::string sErroHost;
  // Kept apart from the text so that --erro with an empty text still selects the type 99 reply.
  bool bErroHost = false;
  int iPorta = 0;
  int iPedacos = 1;
  std::chrono::milliseconds tAtrasoEscuta{0};
  std::string sRegistro;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string_view sOpcao = argv[i];
      // An option given last without its value matches none of the branches that need one and ends
      // in the final else.
      const bool bTemValor = i + 1 < argc;
      if (sOpcao == "--help" || sOpcao == "-h") {
        std::cout << AJUDA;
        return 0;
      } else if (sOpcao == "--porta" && bTemValor) {
        iPorta = std::stoi(argv[++i]);
      } else if (sOpcao == "--campo" && bTemValor) {
        const std::string sCampo = argv[++i];
        const auto iIgual = sCampo.find('=');
        // Caught below together with what std::stoi throws for text that is not a number or is out
        // of range.
        if (iIgual == std::string::npos) throw std::invalid_argument("--campo espera NNNN=VALOR");
        vCampos.emplace_back(std::stoi(sCampo.substr(0, iIgual)), sCampo.substr(iIgual + 1));
      } else if (sOpcao == "--erro" && bTemValor) {
        sErroHost = argv[++i];
        bErroHost = true;
      } else if (sOpcao == "--pedacos" && bTemValor) {
        // Zero or negative counts become one piece, which also keeps the division below away from
        // zero.
        iPedacos = std::max(1, std::stoi(argv[++i]));
      } else if (sOpcao == "--pausa" && bTemValor) {
        cenario.tPausaEntrePedacos = std::chrono::milliseconds(std::stoi(argv[++i]));
      } else if (sOpcao == "--atraso" && bTemValor) {
        cenario.tAtraso = std::chrono::milliseconds(std::stoi(argv[++i]));
      } else if (sOpcao == "--derruba") {
        cenario.bDerrubaConexao = true;
      } else if (sOpcao == "--fecha") {
        cenario.bFechaAposResponder = true;
      } else if (sOpcao == "--atraso-escuta" && bTemValor) {
        tAtrasoEscuta = std::chrono::milliseconds(std::stoi(argv[++i]));
      } else if (sOpcao == "--registro" && bTemValor) {
        sRegistro = argv[++i];
      } else {
        std::cerr << "opção desconhecida ou sem valor: " << sOpcao << "\n" << AJUDA;
        return 2;
      }
    }
  } catch (const std::exception& erro) {
    std::cerr << "valor inválido: " << erro.what() << "\n" << AJUDA;
    return 2;
  }

  // --erro wins over any --campo, whatever their order.
  cenario.sResposta = bErroHost ? host_pagamento::RespostaErro(sErroHost) : host_pagamento::RespostaConfiguracao(vCampos);
  // Evenly spaced cuts, rounded down: 100 bytes in 3 pieces are cut at 33 and 66, giving 33, 33
  // and 34. With more pieces than bytes some cuts repeat or fall on 0, and the host skips those.
  for (int iPedaco = 1; iPedaco < iPedacos; ++iPedaco)
    cenario.vCortes.push_back(cenario.sResposta.size() * static_cast<std::size_t>(iPedaco) / static_cast<std::size_t>(iPedacos));

  host_pagamento::HostPagamento host;
  host.DefineCenario(cenario);
  std::string sErro;
  if (!host.Inicia(sErro, iPorta, tAtrasoEscuta)) {
    std::cerr << sErro << '\n';
    return 1;
  }
  // std::endl flushes, so a program reading this through a pipe gets the port at once.
  std::cout << host.Porta() << std::endl;
  // The lines are discarded; only the end of the input matters.
  for (std::string sLinha; std::getline(std::cin, sLinha);) {
  }
  // Stopping first joins the server thread, so the list written below is final.
  host.Para();
  if (!sRegistro.empty()) {
    std::ofstream registro(sRegistro, std::ios::binary);
    for (const auto& pedido : host.Pedidos()) registro << Hexadecimal(pedido.sQuadro) << '\n';
  }
  return 0;
}
