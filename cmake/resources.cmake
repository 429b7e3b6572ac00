# The program's pictures, icons and font are compiled into the executable, so it
# reads no data files of its own. Each file becomes a byte array named after it.
set(TOCKEL_RESOURCE_FILES
  ${PROJECT_SOURCE_DIR}/resources/face.bmp
  ${PROJECT_SOURCE_DIR}/resources/logo.bmp
  ${PROJECT_SOURCE_DIR}/resources/tockel.ico
  ${PROJECT_SOURCE_DIR}/resources/commie.ttf)
set(TOCKEL_RESOURCE_CPP ${PROJECT_BINARY_DIR}/generated/resource_data.cpp)
add_custom_command(
  OUTPUT ${TOCKEL_RESOURCE_CPP}
  COMMAND ${CMAKE_COMMAND} -DOUT=${TOCKEL_RESOURCE_CPP} "-DFILES=${TOCKEL_RESOURCE_FILES}"
          -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${TOCKEL_RESOURCE_FILES} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding resources")
