// ConfiguraRVEN: asks the payment host for the store's configuration and writes the point-of-sale
// client's ini files. With arguments it runs without a window (and without a display) and ends with an
// exit code for the setup script; otherwise it opens the window for a technician.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "configurador/CFluxoConfigurador.h"
#include "configurador/JanelaConfigurador.h"
#include "configurador/LinhaComando.h"

namespace {

// Only Qt's core is started: no display is needed, and none is looked for.
int ExecutaPorArgumentos(int argc, char** argv, const LinhaComando& linha) {
  QCoreApplication aplicacao(argc, argv);
  CFluxoConfigurador fluxo;
  fluxo.DefineAoTerminar([](int iCodigo) { QCoreApplication::exit(iCodigo); });
  fluxo.Inicia(linha);
  return aplicacao.exec();
}

int ExecutaJanela(int argc, char** argv, const LinhaComando& linha) {
  QApplication aplicacao(argc, argv);
  try {
    CFluxoConfigurador fluxo;
    JanelaConfigurador janela(fluxo);
    fluxo.DefineAoTerminar([&janela](int) { janela.close(); });
    fluxo.Inicia(linha);
    janela.show();
    return aplicacao.exec();
  } catch (const std::exception& erro) {
    QMessageBox::critical(nullptr, QStringLiteral("ConfiguraRVEN"), QString::fromLocal8Bit(erro.what()));
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const LinhaComando linha = LeLinhaComando(std::vector<std::string>(argv + 1, argv + argc));
  if (linha.bPorArgumentos) {
    try {
      return ExecutaPorArgumentos(argc, argv, linha);
    } catch (const std::exception& erro) {
      std::cerr << "ConfiguraRVEN: " << erro.what() << '\n';
      return 1;
    }
  }
  return ExecutaJanela(argc, argv, linha);
}
