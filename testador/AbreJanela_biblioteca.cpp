// Here the window lives in a library of its own (VerificaPortasJanela), loaded only to open it: a
// script's run loads nothing of Qt.
#include "plataforma/biblioteca.h"
#include "testador/AbreJanela.h"
#include "testador/JanelaEntrada.h"

int AbreJanela(int argc, char** argv) {
  return plataforma::ExecutarEntradaDaBiblioteca("VerificaPortas", kBibliotecaJanela, kFuncaoExecutaJanela, argc, argv);
}
