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
  plg_link_runtime_statically(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Links the C++ and GCC runtime libraries into a program when PLG_STATIC_RUNTIME is on.
function(plg_link_runtime_statically target)
  if(PLG_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
