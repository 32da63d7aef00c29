# Programs that need no library of the system they run on, not even the C library or its loader,
# so that they start on any Linux of their processor, however old its C library or whichever it
# has. Position-independent (static-pie) where the C library brings the start-up code for it;
# plainly static elsewhere, where a PIE link would leave relocations no loader applies.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
check_cxx_source_compiles("int main() { return 0; }" STATIC_PIE_LINKS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

# The program's position independence is left unset, since CMake's link flag for it, -pie or
# -no-pie, would undo -static-pie; its code is position-independent when it is to be static-pie.
function(static_link target)
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE)
    if(STATIC_PIE_LINKS AND CMAKE_POSITION_INDEPENDENT_CODE)
        target_compile_options(${target} PRIVATE -fPIE)
        target_link_options(${target} PRIVATE -static-pie)
    else()
        target_link_options(${target} PRIVATE -static)
    endif()
endfunction()
