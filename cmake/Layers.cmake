# Checks the layers' includes (cmake/CheckLayers.cmake) whenever a source changes; the build stops at an
# include that points up a layer.
include("${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake")
set(layer_sources "")
foreach(layer IN LISTS KWIRP_LAYERS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${layer}/*.h" "${PROJECT_SOURCE_DIR}/${layer}/*.cpp")
    list(APPEND layer_sources ${sources})
endforeach()
set(stamp "${PROJECT_BINARY_DIR}/layers-checked.stamp")
add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
    DEPENDS ${layer_sources} "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/LayerRules.cmake"
    COMMENT "Checking that every include points down a layer"
    VERBATIM)
add_custom_target(kwirp_layers ALL DEPENDS "${stamp}")
