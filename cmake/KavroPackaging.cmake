# The Debian package: the program, its desktop entry and the icons in the hicolor theme.
include(GNUInstallDirs)

set(KAVRO_APP_ID "io.kavro.desktop.tamsel")
set(KAVRO_ICON_DIR "${PROJECT_SOURCE_DIR}/desktop-icons")
set(KAVRO_HICOLOR "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

configure_file("${PROJECT_SOURCE_DIR}/config/app.desktop.in"
  "${PROJECT_BINARY_DIR}/${KAVRO_APP_ID}.desktop" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/${KAVRO_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

foreach(pair IN ITEMS "32x32.png:32x32" "128x128.png:128x128" "128x128@2x.png:256x256"
                      "icon.png:512x512")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 file)
  list(GET pair 1 size)
  install(FILES "${KAVRO_ICON_DIR}/${file}" DESTINATION "${KAVRO_HICOLOR}/${size}/apps"
    RENAME "${KAVRO_APP_ID}.png")
endforeach()

# What Debian's tools ask of every package: a maintainer with an address, a copyright
# file, a changelog compressed as they expect, a described package and stripped programs.
set(KAVRO_PACKAGE_MAINTAINER "Kavro <desktop@${KAVRO_MAKER_DOMAIN}>" CACHE STRING
  "Maintainer of the Debian package, with an address")
set(KAVRO_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/kavro-tamsel")
configure_file("${PROJECT_SOURCE_DIR}/config/package/copyright.in" "${PROJECT_BINARY_DIR}/copyright" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/config/package/changelog.in" "${PROJECT_BINARY_DIR}/changelog" @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/changelog.gz"
  COMMAND gzip -9nc "${PROJECT_BINARY_DIR}/changelog" > "${PROJECT_BINARY_DIR}/changelog.gz"
  DEPENDS "${PROJECT_BINARY_DIR}/changelog" VERBATIM)
add_custom_target(kavro_package_changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/changelog.gz")
install(FILES "${PROJECT_BINARY_DIR}/copyright" "${PROJECT_BINARY_DIR}/changelog.gz"
  DESTINATION "${KAVRO_DOC_DIR}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "kavro-tamsel")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kavro")
set(CPACK_PACKAGE_CONTACT "${KAVRO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KAVRO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kavro desktop standalone — tamsel")
set(CPACK_PACKAGE_DESCRIPTION "Tamsel Roster, the Kavro tamsel panel as a desktop application.
It opens the panel in its own window, shows its own page while the panel
cannot be reached, and keeps the sign-in that Kavro's desktop applications
share on this computer.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
