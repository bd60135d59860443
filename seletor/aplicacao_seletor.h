// The selector's application object: an error that reaches the message loop is shown and the program
// goes on, instead of ending it.
#pragma once

#include <QApplication>

#include "seletor/mensagens.h"

namespace seletor {

class CAplicacaoSeletor : public QApplication {
 public:
  CAplicacaoSeletor(int& iArgc, char** ppArgv, VMensagens& mensagens);

  bool notify(QObject* pDestino, QEvent* pEvento) override;

 private:
  VMensagens& m_mensagens;
};

}  // namespace seletor
