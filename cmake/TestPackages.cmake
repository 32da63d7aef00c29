# The Debian packages the tests of this build need: GoogleTest; MPFR, the correctly rounded
# reference for ln and exp; groff and man for the manual pages; readelf for the hardening check;
# dpkg-dev and lintian for the package check; for a cross-build, what its toolchain file names to
# run it (TEST_RUNNER_PACKAGES: qemu-user-static, Wine, Node.js, the browsers and zbar-tools for the
# page). Configuring as root installs those missing; otherwise it stops with the one apt-get line
# to run. Elsewhere than on Debian they are left to the user.
set(test_packages libgtest-dev groff-base man-db)
if(CMAKE_CROSSCOMPILING)
    list(APPEND test_packages ${TEST_RUNNER_PACKAGES})
else()
    list(APPEND test_packages libmpfr-dev)
endif()
if(HARDENED)
    list(APPEND test_packages binutils)
endif()
if(PACKAGE_TESTS)
    list(APPEND test_packages dpkg-dev lintian)
endif()

find_program(DPKG_QUERY dpkg-query)
if(NOT DPKG_QUERY)
    list(JOIN test_packages " " listed)
    message(STATUS "The tests need the equivalents of these Debian packages: ${listed}")
    return()
endif()
execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/tools/install_missing.sh ${test_packages}
    RESULT_VARIABLE status
    ERROR_VARIABLE failure
    ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${failure}\n(or configure without the tests: -DBUILD_TESTING=OFF)")
endif()
