# Install rules of the command-line programs, the data file and the documentation, the
# man pages, and the Debian package (cpack -G DEB, or the `package` target).
include(GNUInstallDirs)

install(TARGETS mocheng-cli mocheng-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MOCHENG_SAMPLE_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/mocheng)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mocheng)

find_program(GZIP gzip)
if(GZIP)
  # A native package's changelog, compressed without a time stamp.
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(package-changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mocheng)
endif()

# Man pages from each program's --help and --version, compressed as Debian wants them.
find_program(HELP2MAN help2man)
if(HELP2MAN AND GZIP)
  set(man_dir ${CMAKE_BINARY_DIR}/man)
  set(man_pages)
  set(mocheng_summary "offline railway timetable and fare guide (desktop program)")
  set(mocheng-cli_summary "offline railway timetable and fare guide from the terminal")
  set(mocheng-data_summary "build, dump, check and generate the timetable data file")
  foreach(program mocheng mocheng-cli mocheng-data)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${man_dir}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
              ${HELP2MAN} --no-info --locale=C.UTF-8 --section=1 --name=${${program}_summary}
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP} -9nf ${page}
      DEPENDS ${program}
      COMMENT "Writing the man page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page}.gz)
  endforeach()
  add_custom_target(man-pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man or gzip not found: no man pages")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mocheng)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(MOCHENG_PACKAGE_MAINTAINER "陌程时刻表 developers <mocheng@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${MOCHENG_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline timetable and fare guide of the Chinese railway")
set(CPACK_PACKAGE_DESCRIPTION
    "Type two stations (by name or by the initials of their pinyin), a train\n"
    "number or one station, and a travel date: 陌程时刻表 lists the matching\n"
    "trains with times, day numbers, journey time, distance, train class,\n"
    "whether the train runs that day and the fare of every seat and berth\n"
    "class. It also shows a train's stop list, a station's timetable,\n"
    "transfer connections and all fares of one train, and exports and prints\n"
    "the list. Ships the desktop program, mocheng-cli for scripts,\n"
    "mocheng-data for data files and a sample network.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins, a CJK font and Qt's Chinese texts are loaded at run time, so
# dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
