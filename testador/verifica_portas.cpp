/*
 * Runs the port test and the PIN pad actions behind the buttons. Both PIN pad buttons search first
 * through ProcuraOuAvisa, which reports a failed search itself, so its callers just return on a
 * negative port.
 */
#include "testador/verifica_portas.h"

#include "testador/portas.h"

namespace testador {
namespace {

constexpr char kPinpadConectado[] = "Pinpad est\xE1 conectado na porta COM";
constexpr char kSemPinpad[] = "N\xE3o h\xE1 pinpad conectado";
constexpr char kPinpadEncontrado[] = "Pin Pad encontrado na porta COM";
constexpr char kTabelasApagadas[] = "Tabelas apagadas";
constexpr char kErroApagar[] = "Houve um erro ao apagar as tabelas do PinPad";
constexpr char kPinpadNaoEncontrado[] = "Pin Pad n\xE3o encontrado";
constexpr char kQuebra[] = "\n";

}  // namespace

void CVerificaPortas::btnTestarClick() { m_sMensagens = TestaPortas(); }

int CVerificaPortas::ProcuraOuAvisa(const char* pcSemPinpad, InformacoesPinpad& stInformacoes) {
  // stInformacoes is filled for the caller, who puts its sTexto in the box after a successful
  // search.
  const int iPorta = m_pinpad.ProcuraPinpad(kMensagemTestePinpad, stInformacoes);
  if (iPorta < 0) m_mensagens.Informar(pcSemPinpad);
  return iPorta;
}

void CVerificaPortas::btnProcurarPinPadClick() {
  InformacoesPinpad stInformacoes;
  const int iPorta = ProcuraOuAvisa(kSemPinpad, stInformacoes);
  if (iPorta < 0) return;
  m_mensagens.Informar(kPinpadConectado + std::to_string(iPorta) + kQuebra + stInformacoes.sTexto);
}

void CVerificaPortas::btnApagaTabelasPinPadClick() {
  InformacoesPinpad stInformacoes;
  const int iPorta = ProcuraOuAvisa(kPinpadNaoEncontrado, stInformacoes);
  if (iPorta < 0) return;
  const bool bApagadas = m_pinpad.ApagaTabelasPinpad(iPorta);
  // One box reports both steps, even when the erase fails. For port 3 it starts with "Pin Pad
  // encontrado na porta COM3", then the pad's text, then the outcome.
  m_mensagens.Informar(kPinpadEncontrado + std::to_string(iPorta) + kQuebra + stInformacoes.sTexto + kQuebra +
                       (bApagadas ? kTabelasApagadas : kErroApagar));
}

}  // namespace testador
