// The entry of the window library (ConfiguraRVENJanela), which the program loads for the interactive mode.
#pragma once

#include "plataforma/exportacao.h"

inline constexpr const char* kFuncaoExecutaJanela = "ExecutaJanelaConfigurador";

// Runs the window until it closes; the value is the program's exit code.
TEF_EXPORTA int ExecutaJanelaConfigurador(int argc, char** argv);
