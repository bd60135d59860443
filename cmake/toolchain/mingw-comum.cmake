# What both Windows cross-builds share; included by mingw-i686.cmake and mingw-x86_64.cmake, which set
# TEF_MINGW_TRIPLO first. The POSIX-threads variant of Debian's MinGW-w64 compilers, so that the threads,
# mutexes and condition variables of the C++ library work.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TEF_MINGW_TRIPLO}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEF_MINGW_TRIPLO}-g++-posix)
set(CMAKE_RC_COMPILER ${TEF_MINGW_TRIPLO}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TEF_MINGW_TRIPLO})
# The libraries that Debian has no MinGW package of (libcurl, uriparser), built from Debian's sources by
# scripts/bibliotecas-windows.sh into a folder of their own.
if(TEF_MINGW_BIBLIOTECAS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TEF_MINGW_BIBLIOTECAS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The programs the build makes run under Wine (test discovery included).
find_program(TEF_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TEF_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TEF_WINE})
endif()
