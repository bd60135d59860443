// What several tester tests share: the general information a virtual PIN pad answers for a maker, and a
// message box double that keeps what it was asked to show.
#pragma once

#include <string>
#include <vector>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "testador/mensagens.h"

namespace testador_teste {

// The 100 characters of the general information, with this maker name in its 20-character field.
inline std::string InformacoesGerais(const std::string& sFabricante) {
  std::string sNome = sFabricante;
  sNome.resize(20, ' ');
  return sNome + "  PPV-100          " + "C" + " 1.0.0              " + "1.08" + "PPV 1.0.0       " +
         "PPV00000000000000001";
}

inline void DefinirFabricante(pinpadvirtual::PinpadVirtual& pinpad, const std::string& sFabricante) {
  pinpadvirtual::Resposta stResposta;
  stResposta.sDados = InformacoesGerais(sFabricante);
  pinpad.DefinirResposta("GIN", stResposta);
}

// The information text of that PIN pad, as the tester shows it (Windows-1252).
inline std::string TextoInformacoes(const std::string& sFabricanteMaiusculas) {
  return "Fabricante: " + sFabricanteMaiusculas +
         "\nModelo: PPV-100\nSem Contato (C=sim): C\nVers\xE3o Firmware: 1.0.0\nVers\xE3o Especifica\xE7\xE3o: 1.08"
         "\nVers\xE3o Aplica\xE7\xE3o B\xE1sica: PPV 1.0.0\nN\xFAmero S\xE9rie Pinpad: PPV00000000000000001";
}

class MensagensGuardadas final : public testador::VMensagens {
 public:
  void Informar(const std::string& sTexto) override { vsTextos.push_back(sTexto); }
  std::vector<std::string> vsTextos;
};

}  // namespace testador_teste
