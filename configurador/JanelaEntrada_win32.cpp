/*
 * Runs the interactive mode from command line to exit code. The flow is made before the window, so
 * it is destroyed after it and can still take the window's last calls.
 */
#include <exception>
#include <string>
#include <vector>

#include "configurador/CFluxoConfigurador.h"
#include "configurador/JanelaConfigurador_win32.h"
#include "configurador/JanelaEntrada.h"
#include "configurador/LinhaComando.h"
#include "plataforma/eventos.h"

int ExecutaJanelaConfigurador(int argc, char** argv) {
  // Stays outside the try, so the loop object still exists while the error box is shown.
  plataforma::LacoEventos laco(argc, argv);
  try {
    CFluxoConfigurador fluxo;
    JanelaConfigurador janela(fluxo);
    janela.Formulario().AoFechar([] { plataforma::LacoEventos::Encerra(0); });
    fluxo.DefineAoTerminar([&janela](int) { janela.close(); });
    // Skips the program's name, so argc must be at least 1.
    fluxo.Inicia(LeLinhaComando(std::vector<std::string>(argv + 1, argv + argc)));
    janela.show();
    return plataforma::LacoEventos::Executa();
  } catch (const std::exception& erro) {
    // What escapes is shown in the standard error box, as the application's own handler would.
    janelas::Mensagem(nullptr, "ConfiguraRVEN", erro.what(), janelas::Icone::Erro);
    return 1;
  }
}
