# A Debian package of the three programs and their manual pages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rechenuebungen)
set(CPACK_PACKAGE_VENDOR "Rechenuebungen")
set(CPACK_PACKAGE_CONTACT "Rechenuebungen maintainers <maintainers@rechenuebungen.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console exercises in elementary arithmetic with a German dialogue")
set(CPACK_PACKAGE_DESCRIPTION
    "Three small interactive console programs: rechteck works out the area, perimeter and\n\
diagonal of a rectangle, teilung divides with remainder and wechsel swaps two numbers.\n\
Each asks for two numbers in German and ends with a closing pause.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/build/package)
include(CPack)
