# One static library per unit directory; its sources are the directory's *.cpp files.
function(tockel_unit name)
  cmake_parse_arguments(U "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TOCKEL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${U_LINKS})
endfunction()
