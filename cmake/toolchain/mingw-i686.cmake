# 32-bit Windows, the stores' platform: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TEF_MINGW_TRIPLO i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comum.cmake)
