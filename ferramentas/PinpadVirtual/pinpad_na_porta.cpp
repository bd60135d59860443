/*
 * Gives each fixture a temporary folder of its own, named by process id and a sequence number,
 * points PORTAS_SERIAIS at it and starts a PIN pad whose link there is named COM<n>. The two
 * queries filter the PIN pad's record on every call and keep nothing themselves.
 */
#include "ferramentas/PinpadVirtual/pinpad_na_porta.h"

#include "plataforma/ambiente.h"
#include "plataforma/relogio.h"

namespace pinpadvirtual {

PinpadNaPorta::PinpadNaPorta(int iPorta, bool bTempoDeLinha) {
  static int iSequencia = 0;
  m_pasta = std::filesystem::temp_directory_path() /
            ("pinpad-" + std::to_string(plataforma::IdProcesso()) + "-" + std::to_string(++iSequencia));
  std::filesystem::create_directories(m_pasta);
  plataforma::DefinirVariavelAmbiente("PORTAS_SERIAIS", m_pasta.string());
  PinpadVirtual::Opcoes stOpcoes;
  stOpcoes.sCaminhoLink = (m_pasta / ("COM" + std::to_string(iPorta))).string();
  stOpcoes.bTempoDeLinha = bTempoDeLinha;
  m_pPinpad = std::make_unique<PinpadVirtual>(stOpcoes);
}

PinpadNaPorta::~PinpadNaPorta() {
  // The PIN pad goes first, so that its link is gone before the folder is removed.
  m_pPinpad.reset();
  plataforma::ApagarVariavelAmbiente("PORTAS_SERIAIS");
  std::error_code erro;
  // The error_code form reports a failure without throwing out of the destructor.
  std::filesystem::remove_all(m_pasta, erro);
}

std::vector<std::string> PinpadNaPorta::Quadros() const {
  std::vector<std::string> vs;
  for (const auto& stRecebido : m_pPinpad->Recebidos())
    if (stRecebido.bQuadro) vs.push_back(stRecebido.sPayload);
  return vs;
}

int PinpadNaPorta::Controles(std::uint8_t cControle) const {
  int iQuantos = 0;
  for (const auto& stRecebido : m_pPinpad->Recebidos())
    if (!stRecebido.bQuadro && stRecebido.cControle == cControle) ++iQuantos;
  return iQuantos;
}

}  // namespace pinpadvirtual
