# One static library per unit directory, from the sources it lists.
function(tockel_unit name)
  cmake_parse_arguments(U "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${U_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TOCKEL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${U_LINKS})
endfunction()
