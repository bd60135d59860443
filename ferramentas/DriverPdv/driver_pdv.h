// A stand-in for the point-of-sale client's driver, for tests and for the demonstration of a store
// installation: the two exports that the installer calls, which record each call (README.md).
#pragma once

#include <cstdint>

#include "plataforma/exportacao.h"

// Drivers are built with either calling convention; the installer calls both right (on 32-bit Windows
// they differ: the standard one clears its arguments itself, the C one leaves that to the caller).
#if defined(DRIVER_PDV_CONVENCAO_C) && defined(_WIN32)
#define DRIVER_PDV_CHAMADA __cdecl
#else
#define DRIVER_PDV_CHAMADA TEF_CHAMADA
#endif

// Registers the store's CNPJ (a text closed by a zero byte). Always 0.
TEF_EXPORTA std::int32_t DRIVER_PDV_CHAMADA ConfiguraCNPJEstabelecimento(const char* pcCnpj);

#ifndef DRIVER_PDV_SEM_BUSCA_CERTIFICADO
// Has the certificate at pcEndereco fetched into the folder pcDirCert (texts closed by a zero byte).
// The stand-in fetches nothing: it records the call and leaves a note in the folder. Always 0.
TEF_EXPORTA std::int32_t DRIVER_PDV_CHAMADA BuscaCertificado(const char* pcEndereco, const char* pcDirCert);
#endif
