// The card a person presents: what is left unsaid about it worked out, and the fixed-width answer of the
// card reading ("GCR") and of a stripe event ("CKE") built from it.
#pragma once

#include <string>
#include <string_view>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace pinpadvirtual {

// The card with every empty field filled. Throws std::invalid_argument when a field does not fit.
Cartao CompletarCartao(const Cartao& stCartao);

// What the card reading asked for, from its input: network (2), application type (2) and the first entry
// of its list of networks and tables (4), empty when it has none.
struct PedidoLeitura {
  std::string sRede;
  std::string sTipoAplicacao;
  std::string sPrimeiraEntrada;
};

// The answer of a card reading: 342 characters of fixed fields and the acquirer's data.
std::string MontarLeituraCartao(const Cartao& stCompleto, const PedidoLeitura& stPedido);
// The tracks as a stripe event carries them: 2 + 76, 2 + 37, 3 + 104.
std::string MontarTrilhas(const Cartao& stCompleto);

// The card type of the answer ("00", "03", ...).
std::string_view CodigoTipoCartao(TipoCartao eTipo);
bool SemContato(TipoCartao eTipo);

}  // namespace pinpadvirtual
