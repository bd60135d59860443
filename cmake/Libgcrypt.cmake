# libgcrypt (AES for Comum, DES for the Pinvex traces) as the target tef_libgcrypt. Found by pkg-config,
# or by name where pkg-config has no entry for it (the Windows cross-build).
# The build machine's pkg-config describes its own libraries, not those of a cross-build target.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
endif()
if(PkgConfig_FOUND)
  pkg_check_modules(TEF_GCRYPT QUIET IMPORTED_TARGET GLOBAL libgcrypt)
endif()
add_library(tef_libgcrypt INTERFACE)
if(TARGET PkgConfig::TEF_GCRYPT)
  target_link_libraries(tef_libgcrypt INTERFACE PkgConfig::TEF_GCRYPT)
else()
  find_path(TEF_LIBGCRYPT_INCLUDE gcrypt.h REQUIRED)
  # On Windows the archives, so that the libraries ship without a libgcrypt DLL beside them.
  find_library(TEF_LIBGCRYPT_LIB NAMES libgcrypt.a gcrypt libgcrypt REQUIRED)
  find_library(TEF_LIBGPGERROR_LIB NAMES libgpg-error.a gpg-error libgpg-error REQUIRED)
  target_include_directories(tef_libgcrypt INTERFACE ${TEF_LIBGCRYPT_INCLUDE})
  target_link_libraries(tef_libgcrypt INTERFACE ${TEF_LIBGCRYPT_LIB} ${TEF_LIBGPGERROR_LIB})
  if(WIN32)
    # What the two archives call in the system.
    target_link_libraries(tef_libgcrypt INTERFACE ws2_32 advapi32)
  endif()
endif()
