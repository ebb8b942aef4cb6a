# The sample network is compiled from its readable sources at build time, so a
# fresh build starts with data and the generated file is never committed.
file(GLOB MOCHENG_SAMPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/network/*)
set(MOCHENG_SAMPLE_DATA ${CMAKE_BINARY_DIR}/bin/kelu.dll)
add_custom_command(
  OUTPUT ${MOCHENG_SAMPLE_DATA}
  COMMAND mocheng-data build ${CMAKE_SOURCE_DIR}/samples/network ${MOCHENG_SAMPLE_DATA}
  DEPENDS mocheng-data ${MOCHENG_SAMPLE_SOURCES}
  COMMENT "Building the sample kelu.dll"
  VERBATIM)
add_custom_target(sample-data ALL DEPENDS ${MOCHENG_SAMPLE_DATA})
