# A library loaded when first used (platform/loadable_module.h), so that a start maps
# neither it nor what it links. The loader, a static library of the program, is told its
# file name and found through the program's run path (on Windows: beside the program).
#   brimtal_on_demand_module(TARGET LOADER [FILE NAME] SOURCES ... LIBRARIES ...)
# NAME gives the file libNAME.so.
set(BRIMTAL_MODULE_DIR ${PROJECT_BINARY_DIR}/modules)
# Where the installed program finds them, relative to itself (/usr/bin -> /usr/lib/brimtal).
set(BRIMTAL_MODULE_INSTALL_DIR lib/brimtal)

function(brimtal_on_demand_module target loader)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "FILE" "SOURCES;LIBRARIES")
  add_library(${target} MODULE ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  if(arg_FILE)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${arg_FILE})
  endif()
  # Whatever links the loader gets the module built too.
  add_dependencies(${loader} ${target})
  target_compile_definitions(${loader} PRIVATE BRIMTAL_MODULE_FILE="$<TARGET_FILE_NAME:${target}>")
  if(WIN32)
    # brimtal-print.dll beside brimtal.exe, where the loader looks and nowhere else.
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  else()
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${BRIMTAL_MODULE_DIR})
  endif()
  set_property(GLOBAL APPEND PROPERTY BRIMTAL_MODULES ${target})
endfunction()
