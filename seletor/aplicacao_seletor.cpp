/*
 * Wraps Qt's event delivery so that a standard exception from a handler becomes an error box.
 */
#include "seletor/aplicacao_seletor.h"

#include <exception>

namespace seletor {

CAplicacaoSeletor::CAplicacaoSeletor(int& iArgc, char** ppArgv, VMensagens& mensagens)
    : QApplication(iArgc, ppArgv), m_mensagens(mensagens) {}

bool CAplicacaoSeletor::notify(QObject* pDestino, QEvent* pEvento) {
  try {
    return QApplication::notify(pDestino, pEvento);
  } catch (const std::exception& erro) {
    m_mensagens.Erro(erro.what());
    // False reports the event as not handled.
    return false;
  }
}

}  // namespace seletor
