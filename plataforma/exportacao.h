// Marks the functions that a shared library of this project offers to its hosts.
//
//   TEF_EXPORTA int TEF_CHAMADA PP_Open(char* pcRequisicao);
//
// On Windows the exports use the standard calling convention and keep undecorated names through the
// library's module-definition file; on Linux they are plain C symbols with default visibility, while
// everything else in the library stays hidden (the build sets hidden visibility by default).
#pragma once

#if defined(_WIN32)
#define TEF_EXPORTA extern "C"
#define TEF_CHAMADA __stdcall
#else
#define TEF_EXPORTA extern "C" __attribute__((visibility("default")))
#define TEF_CHAMADA
#endif
