# A download of the build's installed files: an archive (.zip or .tar.gz) of one folder named
# for the version and the platform, the same, byte for byte, on every build of a commit
# (release/make/make_archive.py). add_download_archive(TARGET NAME EXTENSION) makes
# NAME.EXTENSION in the build folder, as part of the default build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(add_download_archive target name extension)
    set(archive ${CMAKE_BINARY_DIR}/${name}.${extension})
    set(root ${CMAKE_BINARY_DIR}/archive_root)
    add_custom_target(${target} ALL
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${root}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${root} --strip
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/release/make/make_archive.py ${root}
            ${name} ${archive}
        BYPRODUCTS ${archive}
        COMMENT "Packing ${name}.${extension}"
        VERBATIM)
    add_dependencies(${target} programs)
endfunction()
