// Here the window lives in a library of its own (ConfiguraRVENJanela), loaded only for the interactive
// mode: a setup script's run then loads nothing of the widgets.
#include "configurador/AbreJanela.h"
#include "configurador/JanelaEntrada.h"
#include "plataforma/biblioteca.h"

int AbreJanela(int argc, char** argv) {
  return plataforma::ExecutarEntradaDaBiblioteca("ConfiguraRVEN", "ConfiguraRVENJanela.dll", kFuncaoExecutaJanela,
                                                 argc, argv);
}
