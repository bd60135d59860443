// Opens the configurator's window for the interactive mode; the value is the program's exit code.
#pragma once

int AbreJanela(int argc, char** argv);
