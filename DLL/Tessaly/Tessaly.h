// What Tessaly exports. A host loads "Tessaly.dll" by name at run time and finds these three by name:
//
//   VTessaly* pPinpad = _CreateInstance();   // never null; Pinvex may have failed to load (then every
//                                            // PP_ operation returns 15)
//   pPinpad->Configura("", pTrace, pGravador, 0);
//   ... pPinpad->PP_Open("01") ...
//   _LiberaTexto(pcBit55);                   // each text PP_GoOnChip / PP_FinishChip handed over
//   _DeleteInstance(pPinpad);
#pragma once

#include "DLL/Tessaly/VTessaly.h"
#include "plataforma/exportacao.h"

// Makes one PIN pad object; it loads "Pinvex.dll" for itself.
TEF_EXPORTA VTessaly* TEF_CHAMADA _CreateInstance();
// Destroys an object made by _CreateInstance and unloads its Pinvex; null is ignored.
TEF_EXPORTA void TEF_CHAMADA _DeleteInstance(VTessaly* pObjeto);
// Releases a text that an operation of the object allocated for the host; null is ignored.
TEF_EXPORTA void TEF_CHAMADA _LiberaTexto(char* pcTexto);
