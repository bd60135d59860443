// The entry of the window library (VerificaPortasJanela), which the program loads only to open the window.
#pragma once

#include "plataforma/exportacao.h"

inline constexpr const char* kBibliotecaJanela = "VerificaPortasJanela.dll";
inline constexpr const char* kFuncaoExecutaJanela = "ExecutaJanelaVerificaPortas";

// Runs the window until it closes; the value is the program's exit code.
TEF_EXPORTA int ExecutaJanelaVerificaPortas(int argc, char** argv);
