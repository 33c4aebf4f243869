# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh makes a Release one)
# installs vorn-manager, vorn-cli and vorn-sim into /usr with the desktop entry, the icon, the
# AppStream metainfo and the man pages, compressed. Its dependencies are Debian's packages, found
# by dpkg-shlibdeps from what the binaries link; nothing is bundled.

# The desktop entry's file name and the AppStream component's id: software centres match the two,
# so both come from this one name. org.example, like the maintainer's address, stands for the
# maker's domain until one is chosen.
set(vorn_desktop_id org.example.vornmanager)
set(vorn_data_dir ${PROJECT_SOURCE_DIR}/src/app/qt/data)
set(VORN_DESKTOP_FILE ${vorn_data_dir}/${vorn_desktop_id}.desktop)
set(VORN_METAINFO_FILE ${CMAKE_BINARY_DIR}/share/${vorn_desktop_id}.metainfo.xml)
configure_file(${vorn_data_dir}/${vorn_desktop_id}.metainfo.xml.in ${VORN_METAINFO_FILE} @ONLY)

install(FILES ${VORN_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORN_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man pages of docs/man, installed compressed as Debian wants them: gzip at its best (-9)
# and without the source's name and time in the header (-n), so the same page gives the same
# bytes on every build.
find_program(VORN_GZIP gzip REQUIRED)
file(GLOB vorn_man_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
set(vorn_man_pages)
foreach(source ${vorn_man_sources})
  get_filename_component(name ${source} NAME)
  set(page ${CMAKE_BINARY_DIR}/man/man1/${name})
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${page}
    COMMAND ${VORN_GZIP} -9nf ${page}
    DEPENDS ${source}
    COMMENT "Compressing the man page ${name}"
    VERBATIM)
  list(APPEND vorn_man_pages ${page}.gz)
endforeach()
add_custom_target(vorn_man_pages ALL DEPENDS ${vorn_man_pages})
install(FILES ${vorn_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn-manager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VORN-1000 Manager maintainers <vorn-manager@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for the VORN-1000 encoder signal unit")
# Lines shorter than 80 characters, as lintian wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Reads and changes the connector settings of a VORN-1000 encoder interface unit\n"
       "over its serial port, watches its position counts, downloads compensation\n"
       "tables and configuration files. vorn-manager is the desktop tool, vorn-cli the\n"
       "command line tool, and vorn-sim a simulated unit on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries and the C++ runtime come from dpkg-shlibdeps; added to them: the Hangul font of
# the Korean message boxes, and Liberation Sans for the windows' Arial metrics.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
include(CPack)
