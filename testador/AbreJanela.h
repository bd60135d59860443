// Opens the tester's window; the value is the program's exit code.
#pragma once

int AbreJanela(int argc, char** argv);
