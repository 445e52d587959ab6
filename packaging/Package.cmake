# The Debian package (scripts/package): CPack's DEB generator, the library dependencies found by
# dpkg-shlibdeps, the plugins Qt loads at run time named by hand, and udev reloaded on install.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vexlo")
set(CPACK_PACKAGE_CONTACT "Vexlo <support@vexlo.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion utility of the Vexlo wireless mouse")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Assigns functions to the buttons and wheels of the Vexlo mouse, pairs it with\nits USB receiver and syncs the settings with a Vexlo account. Comes with the\nvexlo-ctl command line and the udev rules that give the user at the seat\naccess to the receiver and the mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vexlo.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Loaded as plugins, so dpkg-shlibdeps cannot see them: the window's platform, the database driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, xdg-utils, fonts-noto-cjk")
set(vx_control ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
# The autostart entry lives in /etc, where a file the administrator edits must survive upgrades.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/autostart/vexlo-agent.desktop)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/conffiles "${VX_AUTOSTART_DIR}/vexlo-agent.desktop\n")
  list(APPEND vx_control ${CMAKE_CURRENT_BINARY_DIR}/conffiles)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${vx_control})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A Debian package carries its copyright and changelog (compressed, reproducibly) with it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexlo)
  execute_process(COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
                  OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexlo)
endif()
include(CPack)
