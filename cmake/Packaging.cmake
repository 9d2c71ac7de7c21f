# What `cmake --install` lays down and how CPack turns it into a Debian package
# (scripts/package). The application folder is a system folder outside the prefix, so a
# staged install uses DESTDIR.
# The install step copies what is built; scripts/package builds the installed targets first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(orvalin_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(orvalin_artwork ${CMAKE_BINARY_DIR}/artwork)

install(TARGETS orvalin orvalin-keytool mxbutton-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The application folder as the program finds it on its first start: the skin and the
# pictures; the key files are added by orvalin-keytool, the rest by the program and the filter.
install(FILES ${CMAKE_SOURCE_DIR}/assets/Main.skn DESTINATION ${ORVALIN_INSTALLED_APP_DIR})
install(DIRECTORY ${orvalin_artwork}/imgs DESTINATION ${ORVALIN_INSTALLED_APP_DIR})
# The settings, a configuration file the package keeps across upgrades.
install(FILES ${orvalin_packaging}/orvalin.ini DESTINATION ${ORVALIN_INSTALLED_CONFIG_DIR})

# The shared data folder; its presence beside the binaries marks the program as installed.
install(FILES ${orvalin_packaging}/orvalin.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/orvalin
    RENAME orvalin.ini.default)

install(FILES ${orvalin_packaging}/orvalin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${ORVALIN_ICON_SIZES})
    install(FILES ${orvalin_artwork}/icons/${size}x${size}/orvalin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The release being packaged: the latest entry of packaging/changelog, "orvalin (VERSION-REV)"
# with its date. The program's version stays the project's; REV counts the packages of it.
file(STRINGS ${orvalin_packaging}/changelog orvalin_changelog_top LIMIT_COUNT 1)
file(STRINGS ${orvalin_packaging}/changelog orvalin_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT orvalin_changelog_top MATCHES "^orvalin \\(([^)-]+)-([^)]+)\\)"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog must begin with an entry for orvalin "
        "(${PROJECT_VERSION}-REVISION), not: ${orvalin_changelog_top}")
endif()
set(ORVALIN_PACKAGE_REVISION ${CMAKE_MATCH_2})
string(REGEX MATCH "[0-9]+ [A-Z][a-z][a-z] [0-9]+" orvalin_day "${orvalin_changelog_trailer}")
execute_process(COMMAND date -d "${orvalin_day}" +%Y-%m-%d
    OUTPUT_VARIABLE ORVALIN_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)

# Manual pages, the changelog, the copyright file and the AppStream metadata; the manual pages
# and the changelog compressed as Debian wants them (gzip -9, no name or time stamp).
set(orvalin_generated ${CMAKE_BINARY_DIR}/packaging)
set(ORVALIN_APPSTREAM_ID cn.orvalin.Orvalin)
set(ORVALIN_SCREENSHOTS_URL "http://www.orvalin.cn/screenshots" CACHE STRING
    "Where the pictures of docs/screenshots are published, for software centres")
configure_file(${orvalin_packaging}/orvalin.metainfo.xml.in
    ${orvalin_generated}/${ORVALIN_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${orvalin_packaging}/changelog ${orvalin_generated}/changelog.Debian COPYONLY)
set(orvalin_compressed ${orvalin_generated}/changelog.Debian.gz)
set(orvalin_man_pages orvalin orvalin-keytool mxbutton-render)
foreach(page ${orvalin_man_pages})
    configure_file(${orvalin_packaging}/man/${page}.1.in ${orvalin_generated}/${page}.1 @ONLY)
    list(APPEND orvalin_compressed ${orvalin_generated}/${page}.1.gz)
endforeach()
foreach(compressed ${orvalin_compressed})
    string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
    get_filename_component(plain_name ${plain} NAME)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9nkf ${plain_name}
        WORKING_DIRECTORY ${orvalin_generated}
        DEPENDS ${plain}
        VERBATIM)
endforeach()
add_custom_target(orvalin_package_files ALL DEPENDS ${orvalin_compressed})

list(TRANSFORM orvalin_man_pages APPEND .1.gz OUTPUT_VARIABLE orvalin_man_files)
list(TRANSFORM orvalin_man_files PREPEND ${orvalin_generated}/)
install(FILES ${orvalin_man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${orvalin_packaging}/copyright ${orvalin_generated}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvalin)
install(FILES ${orvalin_generated}/${ORVALIN_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${orvalin_packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME orvalin)

# The package's maintainer scripts and conffiles name the application folder and the
# settings file.
foreach(script preinst postinst postrm conffiles)
    configure_file(${orvalin_packaging}/debian/${script} ${CMAKE_BINARY_DIR}/debian/${script}
        @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
endforeach()
file(CHMOD ${CMAKE_BINARY_DIR}/debian/conffiles PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvalin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORVALIN_PACKAGE_REVISION})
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
    ${CMAKE_BINARY_DIR}/debian/preinst ${CMAKE_BINARY_DIR}/debian/postinst
    ${CMAKE_BINARY_DIR}/debian/postrm
    ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
