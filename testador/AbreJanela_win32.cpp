// On Windows the window is on the system's own controls, part of the program.
#include "testador/AbreJanela.h"
#include "testador/JanelaEntrada.h"

int AbreJanela(int argc, char** argv) { return ExecutaJanelaVerificaPortas(argc, argv); }
