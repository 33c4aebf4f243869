# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh makes a Release one)
# installs vorn-manager, vorn-cli and vorn-sim into /usr with the desktop entry, the icon, the
# AppStream metainfo, the man pages, compressed, and the tool's help. Its dependencies are Debian's packages, found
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

# The tool's help in HTML (docs/help), installed with the tool's data, where F1 finds it from the
# program's own folder when no VORN-1000Manager.chm is in the current one. The build tree holds a
# copy at the same place beside its bin/, so the tool run from there finds its help the same way.
# The help's place relative to the binaries is handed to the code that looks for it.
set(vorn_help_dir ${CMAKE_INSTALL_DATADIR}/vorn-manager/help)
file(RELATIVE_PATH vorn_help_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${vorn_help_dir}/index.html)
target_compile_definitions(vorn_app_core PRIVATE
                           VORN_HELP_FROM_PROGRAM="${vorn_help_from_program}")
file(GLOB vorn_help_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/*)
cmake_path(SET vorn_help_build NORMALIZE
           ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${vorn_help_from_program}/..)
set(vorn_help_copies)
foreach(source ${vorn_help_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${vorn_help_build}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${vorn_help_build}/${name}
    DEPENDS ${source}
    COMMENT "Copying the help's ${name} into the build tree"
    VERBATIM)
  list(APPEND vorn_help_copies ${vorn_help_build}/${name})
endforeach()
add_custom_target(vorn_help ALL DEPENDS ${vorn_help_copies})
add_dependencies(vorn_skin vorn_help)
install(FILES ${vorn_help_sources} DESTINATION ${vorn_help_dir})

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
# The copyright file and the changelog; after the contact, which the copyright file names.
include(${PROJECT_SOURCE_DIR}/cmake/PackageDocs.cmake)
include(CPack)
