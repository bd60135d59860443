# tef_biblioteca_por_nome(<target> NOME <Name> [DEF <file.def>] [MAPA <file.map>])
# A shared library that hosts load by its Windows name, "<Name>.dll". On Windows that is the file's name,
# and the module-definition file, when given, sets the exported names and ordinals, with no "lib" in front
# and no "@n" behind. Elsewhere the platform
# layer maps the name to lib<name in lower case>.so, and the version script, when given, lets out only what
# it lists.
function(tef_biblioteca_por_nome alvo)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NOME;DEF;MAPA" "")
  if(WIN32)
    set_target_properties(${alvo} PROPERTIES OUTPUT_NAME ${ARG_NOME} PREFIX "")
    if(ARG_DEF)
      target_sources(${alvo} PRIVATE ${ARG_DEF})
    endif()
    # __stdcall names leave the library undecorated ("PP_Open", not "PP_Open@4"), as hosts ask for them;
    # the .def names them undecorated on purpose, so the linker matches them to the decorated symbols
    # without a warning for each.
    target_link_options(${alvo} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  else()
    string(TOLOWER ${ARG_NOME} nome_arquivo)
    set_target_properties(${alvo} PROPERTIES OUTPUT_NAME ${nome_arquivo})
    if(ARG_MAPA)
      set_target_properties(${alvo} PROPERTIES LINK_DEPENDS ${ARG_MAPA})
      target_link_options(${alvo} PRIVATE -Wl,--version-script=${ARG_MAPA})
      # clang links the sanitizer runtimes into programs only: a fuzz build's libraries leave them open.
      if(NOT TEF_FUZZ)
        target_link_options(${alvo} PRIVATE -Wl,--no-undefined)
      endif()
    endif()
  endif()
endfunction()
