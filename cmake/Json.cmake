# kwirp_use_json(<target>): JSON by Debian's nlohmann-json3-dev, header-only, for <target> and its users. Its
# folder is given through a folder of its own in the build, so that emcc, which takes a library's include
# folders for the studio, finds it without the host's other headers.
function(kwirp_use_json target)
    find_path(KWIRP_JSON_INCLUDE nlohmann/json.hpp)
    if(NOT KWIRP_JSON_INCLUDE)
        message(FATAL_ERROR "The page making writes JSON with nlohmann/json.hpp, which was not found: install "
                            "Debian's nlohmann-json3-dev package.")
    endif()
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/json-include")
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${KWIRP_JSON_INCLUDE}/nlohmann" "${folder}/nlohmann" SYMBOLIC)
    target_include_directories(${target} PUBLIC "${folder}")
endfunction()
