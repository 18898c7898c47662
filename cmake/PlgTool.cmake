# Product code converts between integer widths and signs only where it says
# so: every such conversion is a question about a width that the code answers.
function(plg_check_conversions target)
  target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
endfunction()

# plg_add_tool(NAME SOURCES file...)
# Builds NAME_core, a library with the tool's run function (for tests,
# benchmarks and fuzzers), and the program NAME from NAME/main.cpp.
function(plg_add_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name}_core STATIC ${ARG_SOURCES})
  target_include_directories(${name}_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_core PUBLIC plg)
  plg_check_conversions(${name}_core)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core)
  plg_check_conversions(${name})
  plg_link_runtime_statically(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Links the C++ and GCC runtime libraries into a program when PLG_STATIC_RUNTIME is on.
function(plg_link_runtime_statically target)
  if(PLG_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
