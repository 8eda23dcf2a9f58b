# What `cmake --install` puts where, and the Debian package built from it.
# The programs find their shipped files relative to their own folder
# (bin/../share/pelmora, see app/ProgramFolders.h), so these two folders stay
# fixed whatever the install prefix.
set(PELMORA_INSTALL_BINDIR bin)
set(PELMORA_INSTALL_DATADIR share/pelmora)
set(PELMORA_APP_ID example.pelmora.Pelmora)
set(PELMORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(PELMORA_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS pelmora pelmora-cli RUNTIME DESTINATION ${PELMORA_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data-skel ${PROJECT_SOURCE_DIR}/help
        DESTINATION ${PELMORA_INSTALL_DATADIR})
# The sample site of `pelmora-cli demo`.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/site DESTINATION ${PELMORA_INSTALL_DATADIR}/examples)
# Language modules (pelmora.<ABR>, doc/language-module.md) go beside the data.
file(GLOB pelmora_language_modules CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/lang/pelmora.*)
if(pelmora_language_modules)
  install(FILES ${pelmora_language_modules} DESTINATION ${PELMORA_INSTALL_DATADIR})
endif()

# Desktop entry, icon and AppStream metadata.
install(FILES ${PELMORA_PACKAGING_DIR}/linux/${PELMORA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PELMORA_PACKAGING_DIR}/linux/${PELMORA_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
find_program(PELMORA_RSVG_CONVERT rsvg-convert)
set(pelmora_icon_png ${PELMORA_PACKAGING_OUT}/${PELMORA_APP_ID}.png)
set(pelmora_generated_files)
if(PELMORA_RSVG_CONVERT)
  add_custom_command(OUTPUT ${pelmora_icon_png}
    COMMAND ${PELMORA_RSVG_CONVERT} --width=256 --height=256 --output=${pelmora_icon_png}
            ${PELMORA_PACKAGING_DIR}/linux/${PELMORA_APP_ID}.svg
    DEPENDS ${PELMORA_PACKAGING_DIR}/linux/${PELMORA_APP_ID}.svg
    COMMENT "Rendering the 256-pixel icon")
  list(APPEND pelmora_generated_files ${pelmora_icon_png})
  install(FILES ${pelmora_icon_png} DESTINATION share/icons/hicolor/256x256/apps)
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) not found: the 256-pixel icon is not installed")
endif()

# The main window's screenshot (scripts/screenshots.sh renders it) is shipped
# with the program. AppStream takes only web addresses for screenshots, so the
# metadata names the copy on the maker's website.
set(PELMORA_SCREENSHOT "${PROJECT_BINARY_DIR}/screenshots/TQuarnelForm.png" CACHE FILEPATH
    "The main window's screenshot shipped with the AppStream metadata")
set(PELMORA_SCREENSHOT_URL "${PELMORA_MAKER_WEBSITE}screenshots/main-window.png"
    CACHE STRING "The web address of the main window's screenshot in the AppStream metadata")
install(FILES ${PELMORA_SCREENSHOT} DESTINATION ${PELMORA_INSTALL_DATADIR}/screenshots
        RENAME main-window.png OPTIONAL)
configure_file(${PELMORA_PACKAGING_DIR}/linux/${PELMORA_APP_ID}.metainfo.xml.in
               ${PELMORA_PACKAGING_OUT}/${PELMORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PELMORA_PACKAGING_OUT}/${PELMORA_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Manual pages, compressed without a time stamp as Debian wants them.
set(PELMORA_INSTALL_FULL_DATADIR ${CMAKE_INSTALL_PREFIX}/${PELMORA_INSTALL_DATADIR})
find_program(PELMORA_GZIP gzip REQUIRED)
foreach(page pelmora.1 pelmora-cli.1)
  configure_file(${PELMORA_PACKAGING_DIR}/man/${page} ${PELMORA_PACKAGING_OUT}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${PELMORA_PACKAGING_OUT}/man/${page}.gz
    COMMAND ${PELMORA_GZIP} -9nf --keep ${PELMORA_PACKAGING_OUT}/man/${page}
    DEPENDS ${PELMORA_PACKAGING_OUT}/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND pelmora_generated_files ${PELMORA_PACKAGING_OUT}/man/${page}.gz)
  install(FILES ${PELMORA_PACKAGING_OUT}/man/${page}.gz DESTINATION share/man/man1)
endforeach()

install(FILES ${PELMORA_PACKAGING_DIR}/linux/pelmora-cli.bash-completion
        DESTINATION share/bash-completion/completions RENAME pelmora-cli)

# The copyright and changelog every Debian package carries.
configure_file(${PELMORA_PACKAGING_DIR}/debian/changelog.in ${PELMORA_PACKAGING_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${PELMORA_PACKAGING_OUT}/changelog.gz
  COMMAND ${PELMORA_GZIP} -9nc ${PELMORA_PACKAGING_OUT}/changelog > ${PELMORA_PACKAGING_OUT}/changelog.gz
  DEPENDS ${PELMORA_PACKAGING_OUT}/changelog)
list(APPEND pelmora_generated_files ${PELMORA_PACKAGING_OUT}/changelog.gz)
install(FILES ${PELMORA_PACKAGING_DIR}/debian/copyright DESTINATION share/doc/pelmora)
install(FILES ${PELMORA_PACKAGING_DIR}/debian/lintian-overrides DESTINATION share/lintian/overrides RENAME pelmora)
install(FILES ${PELMORA_PACKAGING_OUT}/changelog.gz DESTINATION share/doc/pelmora RENAME changelog.Debian.gz)

add_custom_target(pelmora_install_files ALL DEPENDS ${pelmora_generated_files})

# The Debian package: scripts/package.sh builds it with cpack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmora)
set(CPACK_PACKAGE_VENDOR Pelmora)
set(CPACK_PACKAGE_CONTACT "Pelmora <${PELMORA_MAKER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search-engine optimisation by doorway pages")
set(CPACK_PACKAGE_DESCRIPTION "Pelmora helps the owner of a small website with search-engine
optimisation by doorway pages. It mirrors the site over HTTP into a project
folder, keeps a keyword list with the best-fitting page per keyword,
generates one keyword-optimised page per keyword and a hidden sitemap, links
that sitemap from the site's static pages, publishes everything by FTP and
can take it off the server again.
.
The package holds the desktop program (German interface) and pelmora-cli,
the same work on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelmora <${PELMORA_MAKER_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PELMORA_MAKER_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Passwords go to the Secret Service; any desktop keyring provides it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS gnome-keyring)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)  # the Debian revision in debian/changelog.in
include(CPack)
