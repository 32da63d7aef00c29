# A Debian package of the three programs, their manual pages, the licence in Debian's
# machine-readable form and the changelog of a package that is its own upstream; for the
# architecture of the build, native or cross. The package is the same, byte for byte, on every
# build of a commit (release/make/make_deb.sh).
if(NOT DEBIAN_ARCHITECTURE AND NOT CMAKE_CROSSCOMPILING)
    find_program(DPKG dpkg)
    if(DPKG)
        execute_process(COMMAND ${DPKG} --print-architecture
            OUTPUT_VARIABLE DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()

# The changelog's newest entry names the version the package carries: the project's.
file(STRINGS ${PROJECT_SOURCE_DIR}/release/inputs/debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR
        "release/inputs/debian/changelog begins with no entry for ${PROJECT_VERSION}")
endif()

# Compressed without a name or time stamp so that the file is the same on every build.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/release/inputs/debian/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/release/inputs/debian/changelog
    VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/release/inputs/debian/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(DEBIAN_ARCHITECTURE AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    configure_file(${PROJECT_SOURCE_DIR}/release/inputs/debian/control.in ${CMAKE_BINARY_DIR}/control
        @ONLY)
    set(DEBIAN_PACKAGE
        ${CMAKE_BINARY_DIR}/${PROJECT_NAME}_${PROJECT_VERSION}_${DEBIAN_ARCHITECTURE}.deb)
    add_custom_target(debian_package
        COMMAND ${PROJECT_SOURCE_DIR}/release/make/make_deb.sh ${CMAKE_BINARY_DIR}
            ${DEBIAN_PACKAGE}
        BYPRODUCTS ${DEBIAN_PACKAGE}
        COMMENT "Packing ${PROJECT_NAME}_${PROJECT_VERSION}_${DEBIAN_ARCHITECTURE}.deb"
        VERBATIM)
    add_dependencies(debian_package programs manual_pages package_documents)
endif()
