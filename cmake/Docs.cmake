# The manual pages and the package's documents, with the suite's version put
# in, compressed as Debian wants them (gzip -9n: the same bytes every build).
find_program(PLG_GZIP gzip REQUIRED)
set(PLG_MAINTAINER "PLG converters maintainers <maintainers@plg-converters.example.org>")
set(PLG_DOC_DIR ${PROJECT_BINARY_DIR}/docs)

function(plg_gzipped_document source name destination)
  configure_file(${source} ${PLG_DOC_DIR}/${name} @ONLY)
  add_custom_command(OUTPUT ${PLG_DOC_DIR}/${name}.gz
    COMMAND ${PLG_GZIP} -9nc ${PLG_DOC_DIR}/${name} > ${PLG_DOC_DIR}/${name}.gz
    DEPENDS ${PLG_DOC_DIR}/${name} ${source}
    VERBATIM)
  install(FILES ${PLG_DOC_DIR}/${name}.gz DESTINATION ${destination})
  set_property(GLOBAL APPEND PROPERTY PLG_DOCUMENTS ${PLG_DOC_DIR}/${name}.gz)
endfunction()

foreach(tool IN LISTS PLG_TOOLS)
  if(TARGET ${tool})
    plg_gzipped_document(${PROJECT_SOURCE_DIR}/docs/man/${tool}.1 ${tool}.1
                         ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
plg_gzipped_document(${PROJECT_SOURCE_DIR}/docs/debian/changelog.in changelog
                     ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

get_property(documents GLOBAL PROPERTY PLG_DOCUMENTS)
add_custom_target(documents ALL DEPENDS ${documents})

# `cmake --build build --target pictures` remakes the README's pictures in
# docs/pictures/ from the built tools, the examples and the corpus of sample
# files (PLG_CORPUS_DIR).
if(NOT DEFINED PLG_CORPUS_DIR)
  set(PLG_CORPUS_DIR ${PROJECT_SOURCE_DIR}/../shared/corpus)
endif()
add_custom_target(pictures
  COMMAND sh ${PROJECT_SOURCE_DIR}/docs/pictures/make-pictures.sh ${PLG_PROGRAM_DIR} ${PLG_CORPUS_DIR}
  COMMENT "Drawing the README's pictures into docs/pictures/"
  VERBATIM)
foreach(tool IN LISTS PLG_TOOLS)
  if(TARGET ${tool})
    add_dependencies(pictures ${tool})
  endif()
endforeach()
