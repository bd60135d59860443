/*
 * Runs the window from start to finish: it creates the flow and the window, lets the flow close
 * the window, hands over the parsed command line and enters Qt's event loop.
 */
#include "configurador/JanelaEntrada.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <string>
#include <vector>

#include "configurador/CFluxoConfigurador.h"
#include "configurador/JanelaConfigurador.h"
#include "configurador/LinhaComando.h"

TEF_EXPORTA int ExecutaJanelaConfigurador(int argc, char** argv) {
  // Outside the try block, so that the error box in the handler still has an application to run
  // in.
  QApplication aplicacao(argc, argv);
  try {
    // Declared before the window and so destroyed after it, as the window's destructor still calls
    // the flow.
    CFluxoConfigurador fluxo;
    JanelaConfigurador janela(fluxo);
    fluxo.DefineAoTerminar([&janela](int) { janela.close(); });
    // Skips the program's name. QApplication has already removed the options it recognises itself
    // from argc and argv.
    fluxo.Inicia(LeLinhaComando(std::vector<std::string>(argv + 1, argv + argc)));
    janela.show();
    return aplicacao.exec();
  } catch (const std::exception& erro) {
    // What escapes is shown in the standard error box, as the application's own handler would.
    QMessageBox::critical(nullptr, QStringLiteral("ConfiguraRVEN"), QString::fromLocal8Bit(erro.what()));
    return 1;
  }
}
