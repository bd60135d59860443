/*
 * Shows each notice in a box of its own and returns only when the user has dismissed it, so the
 * caller waits.
 */
#include "testador/caixas_mensagem.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "testador/uVerificaPortas.h"

namespace testador {

void CCaixasMensagem::Informar(const std::string& sTexto) {
  QMessageBox caixa(QMessageBox::NoIcon, QCoreApplication::applicationName(), TextoDaJanela(sTexto), QMessageBox::Ok);
  caixa.exec();
}

}  // namespace testador
