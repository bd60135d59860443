// What a fuzz target checks beyond "no crash": a broken property stops the run as a crash would, with its
// reason on stderr, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define TEF_FUZZ_VERIFICA(condicao, motivo)                                                     \
  do {                                                                                          \
    if (!(condicao)) {                                                                          \
      std::fprintf(stderr, "%s:%d: property broken: %s (%s)\n", __FILE__, __LINE__, (motivo), \
                   #condicao);                                                                  \
      std::abort();                                                                             \
    }                                                                                           \
  } while (0)
