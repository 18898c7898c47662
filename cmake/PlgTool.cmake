# plg_add_tool(NAME SOURCES file...)
# Builds NAME_core, a library with the tool's run function (for tests,
# benchmarks and fuzzers), and the program NAME from NAME/main.cpp.
function(plg_add_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name}_core STATIC ${ARG_SOURCES})
  target_include_directories(${name}_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_core PUBLIC plg)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core)
  plg_link_statically(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Links a program statically when PLG_STATIC_PROGRAMS is on.
function(plg_link_statically target)
  if(PLG_STATIC_PROGRAMS)
    target_link_options(${target} PRIVATE -static-pie)
  endif()
endfunction()
