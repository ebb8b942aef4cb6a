# Modules: parts of the programs that pull in large libraries (Qt Svg for diagram files,
# libical for calendar entries) are shared objects loaded only when first needed.
# They live in MOCHENG_MODULE_DIR under the prefix; the build tree mirrors the installed
# layout (bin/ and that directory), so the executable finds them by one fixed relative path.
include(GNUInstallDirs)
set(MOCHENG_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/mocheng" CACHE STRING
    "Directory of the programs' modules, relative to the installation prefix")
if(IS_ABSOLUTE "${MOCHENG_MODULE_DIR}")
  message(FATAL_ERROR "MOCHENG_MODULE_DIR must be relative to the prefix: ${MOCHENG_MODULE_DIR}")
endif()
file(RELATIVE_PATH MOCHENG_MODULE_RELATIVE_DIR "/${CMAKE_INSTALL_BINDIR}" "/${MOCHENG_MODULE_DIR}")
cmake_path(SET MOCHENG_BUILD_MODULE_DIR NORMALIZE "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${MOCHENG_MODULE_RELATIVE_DIR}")

# mocheng_add_module(TARGET FILE_NAME SOURCES...): a module exporting only its entry point.
function(mocheng_add_module target file_name)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${file_name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${MOCHENG_BUILD_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # The core libraries linked in stay private to the module.
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  if(NOT MOCHENG_SANITIZE AND NOT MOCHENG_FUZZ)
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${MOCHENG_MODULE_DIR})
endfunction()
