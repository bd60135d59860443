# GoogleTest and GoogleMock compiled from Debian's sources (package googletest) for a cross-build, where
# no prebuilt library of the target exists. The same GTest:: names as find_package(GTest) gives.
set(TEF_FONTES_GOOGLETEST /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF)
# Its own sources keep their own warnings out of ours.
add_subdirectory(${TEF_FONTES_GOOGLETEST} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(alvo IN ITEMS gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${alvo})
    add_library(GTest::${alvo} ALIAS ${alvo})
  endif()
endforeach()
