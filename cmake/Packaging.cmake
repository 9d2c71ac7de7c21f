# What `cmake --install` lays down and how CPack turns it into a Debian package
# (scripts/package). The application folder is a system folder outside the prefix, so a
# staged install uses DESTDIR.
# The install step copies what is built; scripts/package builds the installed targets first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(orvalin_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(orvalin_artwork ${CMAKE_BINARY_DIR}/artwork)

install(TARGETS orvalin orvalin-keytool mxbutton-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The application folder as the program finds it on its first start: settings, skin and the
# pictures; the key files are added by orvalin-keytool.
install(FILES ${orvalin_packaging}/orvalin.ini ${CMAKE_SOURCE_DIR}/assets/Main.skn
    DESTINATION ${ORVALIN_INSTALLED_APP_DIR})
install(DIRECTORY ${orvalin_artwork}/imgs DESTINATION ${ORVALIN_INSTALLED_APP_DIR})

# The shared data folder; its presence beside the binaries marks the program as installed.
install(FILES ${orvalin_packaging}/orvalin.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/orvalin
    RENAME orvalin.ini.default)

install(FILES ${orvalin_packaging}/orvalin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${ORVALIN_ICON_SIZES})
    install(FILES ${orvalin_artwork}/icons/${size}x${size}/orvalin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The package's maintainer scripts and conffiles name the application folder.
foreach(script postinst postrm conffiles)
    configure_file(${orvalin_packaging}/debian/${script} ${CMAKE_BINARY_DIR}/debian/${script}
        @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
endforeach()
file(CHMOD ${CMAKE_BINARY_DIR}/debian/conffiles PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvalin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvalin maintainers <support@orvalin.cn>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home web content filter: front-end")
set(CPACK_PACKAGE_DESCRIPTION "Guards the administrator's actions with a password bound to a USB key drive,
switches monitoring off and on, repairs and updates the filter over HTTP, keeps
the user's keyword list and shows the interception history.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the free Tahoma the windows were
# laid out with, libcurl, opened on the first transfer, and libsodium, opened on the first
# signature check (Qt's platform and picture plugins come with libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, libcurl4 (>= 7.83.0), libsodium23")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/debian/postinst ${CMAKE_BINARY_DIR}/debian/postrm
    ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
