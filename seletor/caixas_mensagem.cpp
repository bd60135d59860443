#include "seletor/caixas_mensagem.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

namespace seletor {
namespace {

void MostrarCaixa(QMessageBox::Icon icone, const std::string& sTexto) {
  // Texts are in the system's code page, paths included.
  QMessageBox caixa(icone, QCoreApplication::applicationName(), QString::fromLocal8Bit(sTexto), QMessageBox::Ok);
  caixa.exec();
}

}  // namespace

void CCaixasMensagem::Informar(const std::string& sTexto) { MostrarCaixa(QMessageBox::NoIcon, sTexto); }

void CCaixasMensagem::Erro(const std::string& sTexto) { MostrarCaixa(QMessageBox::Critical, sTexto); }

}  // namespace seletor
