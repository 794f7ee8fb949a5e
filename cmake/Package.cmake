# The Debian package, made by `cpack -G DEB` in a Release build directory
# configured with -DCMAKE_INSTALL_PREFIX=/usr.
set(HORAVELD_PACKAGE_MAINTAINER "Horaveld maintainers <maintainers@users.noreply.c-seed-d9a6a437.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(HORAVELD_HOMEPAGE "https://horaveld.org/" CACHE STRING "The Homepage field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horaveld)
set(CPACK_PACKAGE_VENDOR Horaveld)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "world clock for the time and date of up to twelve places")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "One small window holds up to twelve clock panels in columns, each showing the
time and date of one place in its own time zone, locale, style, font and
colours, with a sun or moon for day or night and the day's sunrise and sunset
where the place has coordinates. Zones are rules such as JST-9 or names such
as Asia/Tokyo, or are picked by country.")
set(CPACK_PACKAGE_CONTACT "${HORAVELD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HORAVELD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HORAVELD_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian wants a changelog in every package; SOURCE_DATE_EPOCH fixes its date.
string(TIMESTAMP HORAVELD_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence, in Debian's machine-readable form.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The libraries come from dpkg-shlibdeps; the rest the program opens by name at
# run time: the IANA zones, the clocks' locales, the default faces and the
# translated place names. A Chinese or Japanese clock needs a face with those
# scripts (and their fullwidth digits), which the default faces lack; Qt's
# translations give its own texts (an entry field's menu) in the user's language.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, locales, fontconfig, fonts-dejavu-core, libgeonames-common")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-wqy-microhei, qt6-translations-l10n")

# The data directory is compiled into the program, and a sanitized program
# needs the sanitizers' run-time: a build for another data directory, or one
# with the sanitizers, makes no package.
set(CPACK_HORAVELD_DATADIR "${HORAVELD_DATADIR}")
set(CPACK_HORAVELD_PACKAGED_DATADIR "${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/horaveld")
set(CPACK_HORAVELD_SANITIZE "${HORAVELD_SANITIZE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)

include(CPack)
