# 64-bit Windows, for running the tests under 64-bit Wine: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TEF_MINGW_TRIPLO x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comum.cmake)
