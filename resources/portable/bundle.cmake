# Install step of the portable folder: copies into lib/ every library the program, the
# client library, the engine and the Qt plugins load, except the base system's own.
set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${BUNDLE_EXECUTABLE}"
    MODULES ${BUNDLE_MODULES}
    RESOLVED_DEPENDENCIES_VAR found
    UNRESOLVED_DEPENDENCIES_VAR missing
    # libEngine12 and libfbintl need the client library, which the program loads first.
    PRE_EXCLUDE_REGEXES "^libfbclient\\.so"
    # The C and C++ runtimes, and what must match the machine's own drivers, display server
    # and font setup, come from the system.
    POST_EXCLUDE_REGEXES
        "/ld-linux[^/]*$" "/lib(c|m|dl|rt|pthread|resolv|util|anl|mvec)\\.so"
        "/lib(stdc\\+\\+|gcc_s|atomic)\\.so"
        "/lib(GL|GLX|EGL|OpenGL|GLdispatch|GLESv2|drm|gbm|vulkan|wayland-[a-z]+)\\.so"
        "/lib(X11|X11-xcb|Xau|Xdmcp|Xext|Xrender|xcb)\\.so"
        "/lib(fontconfig|freetype|harfbuzz|graphite2|expat|brotli[a-z]*|png16|z)\\.so"
        "/lib(glib|gobject|gio|gmodule|gthread)-2\\.0\\.so" "/libdbus-1\\.so"
        "/lib(systemd|udev|cap|selinux|pcre2-8|mount|blkid|uuid|ffi|bsd|md|lzma|lz4|zstd|gcrypt|gpg-error)\\.so"
)
if(missing)
    message(FATAL_ERROR "Libraries not found for the portable folder: ${missing}")
endif()

foreach(library IN LISTS found)
    get_filename_component(name "${library}" NAME)
    get_filename_component(real "${library}" REALPATH)
    message(STATUS "Bundling: lib/${name} (${real})")
    file(MAKE_DIRECTORY "${dest}/lib")
    file(COPY_FILE "${real}" "${dest}/lib/${name}" ONLY_IF_DIFFERENT)
endforeach()
