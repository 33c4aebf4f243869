# The package's copyright file and changelog, in /usr/share/doc/vorn-manager as Debian wants
# them. The copyright file is in the machine-readable format, made from LICENSE (its copyright
# line and its text), so the two never disagree. The changelog is docs/changelog, the releases
# newest first in Debian's changelog format, compressed as the man pages are (gzip -9n): for a
# native package (a version without a Debian revision) lintian wants it as changelog.gz.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vorn_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT vorn_license MATCHES "Copyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE holds no line 'Copyright (c) ...'")
endif()
set(VORN_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${vorn_license}" "Permission is hereby granted" vorn_license_start)
if(vorn_license_start LESS 0)
  message(FATAL_ERROR "LICENSE is not the MIT licence's text")
endif()
# The licence's text as a field's continuation lines: each indented by one blank, an empty line
# written as " .".
string(SUBSTRING "${vorn_license}" ${vorn_license_start} -1 VORN_LICENSE_BODY)
string(STRIP "${VORN_LICENSE_BODY}" VORN_LICENSE_BODY)
string(REPLACE "\n\n" "\n.\n" VORN_LICENSE_BODY "${VORN_LICENSE_BODY}")
string(REPLACE "\n" "\n " VORN_LICENSE_BODY "${VORN_LICENSE_BODY}")
set(VORN_COPYRIGHT_FILE ${CMAKE_BINARY_DIR}/share/doc/copyright)
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${VORN_COPYRIGHT_FILE} @ONLY)
install(FILES ${VORN_COPYRIGHT_FILE} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(vorn_changelog ${CMAKE_BINARY_DIR}/share/doc/changelog)
add_custom_command(
  OUTPUT ${vorn_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/changelog ${vorn_changelog}
  COMMAND ${VORN_GZIP} -9nf ${vorn_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(vorn_changelog ALL DEPENDS ${vorn_changelog}.gz)
install(FILES ${vorn_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
