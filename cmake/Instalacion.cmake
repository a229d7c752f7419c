# What `cmake --install` lays out under the prefix, and the Debian package made from it
# (`cpack -G DEB`, see scripts/package). The program finds its installation data at
# bin/../share/velmoran, so both folders are fixed, whatever GNUInstallDirs would say.
# Every program the application starts lives beside it in bin/: the converter, the installation
# checker, the rehearsal's local service and the reader of old .xls workbooks.
install(TARGETS velmoran velmoran-conv velmoran-datos velmoran-comprobar velmoran-cli velmoran-servicio velmoran-xls
        RUNTIME DESTINATION bin)
install(DIRECTORY ${VELMORAN_SHARE_DIR}/ DESTINATION share/velmoran)
install(DIRECTORY ${VELMORAN_ICONS_DIR}/ DESTINATION share/icons/hicolor)
set(VELMORAN_ESCRITORIO ${CMAKE_SOURCE_DIR}/data/escritorio)
install(FILES ${VELMORAN_ESCRITORIO}/es.velmoran.Velmoran.desktop DESTINATION share/applications)
install(FILES ${VELMORAN_ESCRITORIO}/es.velmoran.Velmoran.metainfo.xml DESTINATION share/metainfo)
install(FILES ${VELMORAN_ESCRITORIO}/velmoran.xml DESTINATION share/mime/packages)

set(CPACK_PACKAGE_NAME velmoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR velmoran)
set(CPACK_PACKAGE_CONTACT "velmoran <velmoran@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Solicitud de clasificación de contratistas de obras y servicios")
set(CPACK_PACKAGE_DESCRIPTION
    "Prepara, valida y envía la solicitud de clasificación como contratista de obras o de servicios.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Dependencies: the libraries the programs link, found by dpkg-shlibdeps; plus what Qt loads at
# run time without linking it (the platform plugins, and Qt's Spanish texts: app/Idioma) and the
# desktop's opener of documents and folders (xdg-open). A PDF viewer is recommended: without one
# the draft is still written and the program says where.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, evince | okular | atril | qpdfview | mupdf | zathura-pdf-poppler")
include(CPack)
