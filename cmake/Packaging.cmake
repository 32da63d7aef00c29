# A Debian package of the three programs and their manual pages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rechenuebungen)
set(CPACK_PACKAGE_VENDOR "Rechenuebungen")
set(CPACK_PACKAGE_CONTACT "Rechenuebungen maintainers <maintainers@rechenuebungen.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console exercises in elementary arithmetic with a German dialogue")
# Debian's tools want the lines of the long description within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Three small interactive console programs: rechteck works out the area,\n\
perimeter and diagonal of a rectangle, teilung divides with remainder and\n\
wechsel swaps two numbers. Each asks for two numbers in German and ends\n\
with a closing pause.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/build/package)

# The licence in Debian's machine-readable form, and the changelog of a package that is its own
# upstream, compressed without a name or time stamp so that the file is the same on every build.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${changelog}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
    VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${changelog})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
