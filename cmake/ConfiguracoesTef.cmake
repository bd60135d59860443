# Settings of the build shared by the two PIN pad libraries, kept in one place so that they always agree.

# The text that marks the extended open request: Tessaly sends it, Pinvex looks for it (13 characters).
set(PINVEX_CODIGO_ACESSO "Tiago17051984" CACHE STRING "Text that marks the extended open request of PP_Open")
string(LENGTH "${PINVEX_CODIGO_ACESSO}" TEF_TAM_CODIGO_ACESSO)
if(NOT TEF_TAM_CODIGO_ACESSO EQUAL 13)
  message(FATAL_ERROR "PINVEX_CODIGO_ACESSO must have 13 characters, got '${PINVEX_CODIGO_ACESSO}'")
endif()

# Valor16 of the open request when the host gives no extended request of its own (16 decimal digits).
set(TESSALY_VALOR16 "4082915673021568" CACHE STRING "Default Valor16 of the open request that Tessaly sends")
if(NOT TESSALY_VALOR16 MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "TESSALY_VALOR16 must be 16 decimal digits, got '${TESSALY_VALOR16}'")
endif()
