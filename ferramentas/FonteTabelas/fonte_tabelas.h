// A table source for tests and for the demo: the library that the PIN pad library loads for a table
// update, serving the records of a text file (README.md of this folder).
#pragma once

#include <cstdint>

#include "plataforma/exportacao.h"

// Places record number <request 13-14> of table <request 12> in the answer area (10240 bytes; only the
// record's own characters are written, no terminator). Returns the record's length, 0 when the table has
// no record with that number, or a negative value on failure: -1 a request that is not one, -2 a table
// file that cannot be read, -3 a line of the file that is not a record. The context value and the integer
// only go to the record of calls.
TEF_EXPORTA std::int32_t TEF_CHAMADA TEF_GetTable(std::uintptr_t uiContexto, const char* pcPedido, char* pcResposta,
                                                  std::int32_t iValor);
