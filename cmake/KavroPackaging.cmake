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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "kavro-tamsel")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kavro")
set(CPACK_PACKAGE_CONTACT "Kavro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kavro desktop standalone — tamsel")
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
