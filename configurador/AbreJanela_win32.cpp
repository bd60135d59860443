// On Windows the window is on the system's own controls, part of the program.
#include "configurador/AbreJanela.h"
#include "configurador/JanelaEntrada.h"

int AbreJanela(int argc, char** argv) { return ExecutaJanelaConfigurador(argc, argv); }
