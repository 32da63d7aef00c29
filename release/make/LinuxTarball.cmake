# The download for any Linux of one processor: a tarball of the three statically linked
# programs, their manual pages in English and German, a short guide in German and English and
# the licence, in one folder named for the version and the processor.
if(NOT LINUX_PROCESSOR)
    set(LINUX_PROCESSOR ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(download_name ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${LINUX_PROCESSOR})
configure_file(${PROJECT_SOURCE_DIR}/release/inputs/linux_readme.txt.in
    ${CMAKE_BINARY_DIR}/README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

include(${CMAKE_CURRENT_LIST_DIR}/DownloadArchive.cmake)
add_download_archive(linux_tarball ${download_name} tar.gz)
add_dependencies(linux_tarball manual_pages)
