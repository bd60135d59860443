# What `cpack` puts in the Debian package of the Linux build (scripts/pacote.sh): the deliverables and the
# tools, all in one folder as they are laid out at the store (the libraries are found beside the
# programs), with the public headers of Tessaly (installed by DLL/Tessaly). A target that this build does not make is left out.
set(TEF_PACOTE_PROGRAMAS
  InstaladorLoja ConfiguraRVEN ConfiguraHSPKG VerificaPortas
  PinpadVirtual LeitorTrace DemoVenda DemoVendaTessaly BackendSimulado HostPagamento)
set(TEF_PACOTE_BIBLIOTECAS Pinvex Tessaly FonteTabelas ConfiguraRVENJanela VerificaPortasJanela)
set(TEF_PASTA_PACOTE bin)
foreach(alvo IN LISTS TEF_PACOTE_PROGRAMAS TEF_PACOTE_BIBLIOTECAS)
  if(TARGET ${alvo})
    install(TARGETS ${alvo} RUNTIME DESTINATION ${TEF_PASTA_PACOTE} LIBRARY DESTINATION ${TEF_PASTA_PACOTE})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/ferramentas/FonteTabelas/tabelas-demo.txt DESTINATION ${TEF_PASTA_PACOTE})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ferramentas/PinpadVirtual/cenarios DESTINATION ${TEF_PASTA_PACOTE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tef-loja)
set(CPACK_PACKAGE_VENDOR "TEF da loja")
set(CPACK_PACKAGE_CONTACT "Equipe do TEF da loja <tef@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TEF da loja: bibliotecas do PIN pad, instalador, configuradores e ferramentas")
# /opt/tef-loja/bin: programs and libraries; /opt/tef-loja/include: the headers of DLL/Tessaly.
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/tef-loja)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The system libraries the programs link (Qt, curl, libgcrypt...) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
