# Read by cpack before it packs: the package must hold every program, the browser edition's included.
if(NOT CPACK_KWIRP_WEB)
    message(FATAL_ERROR "This build has no kwirp-web, which the package must hold: install Debian's "
                        "emscripten package and configure the build again (./package.sh does both).")
endif()
