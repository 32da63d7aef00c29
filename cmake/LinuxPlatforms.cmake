# The Linux platforms of a release, read from cmake/linux_platforms.txt by the names of its
# columns.

# linux_platform(ARCHITECTURE PREFIX) sets PREFIX_<column> for every column of the platform whose
# architecture column is ARCHITECTURE, in the caller's scope; fails when the table has none.
function(linux_platform architecture prefix)
    set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/linux_platforms.txt)
    file(STRINGS ${table} rows REGEX "^[^#]")
    list(POP_FRONT rows header)
    string(REGEX REPLACE " +" ";" columns "${header}")
    list(FIND columns architecture key)
    foreach(row IN LISTS rows)
        string(REGEX REPLACE " +" ";" row "${row}")
        list(GET row ${key} name)
        if(name STREQUAL architecture)
            foreach(column value IN ZIP_LISTS columns row)
                set(${prefix}_${column} ${value} PARENT_SCOPE)
            endforeach()
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${architecture} is not a platform of ${table}")
endfunction()
