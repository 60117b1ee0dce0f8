# Checks the layers' includes and build steps (cmake/CheckLayers.cmake) whenever a source or a build file
# changes; the build stops at an include or a build step that points up a layer.
include("${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake")
set(layer_sources "")
foreach(layer IN LISTS KWIRP_LAYERS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${layer}/*.h" "${PROJECT_SOURCE_DIR}/${layer}/*.cpp"
         "${PROJECT_SOURCE_DIR}/${layer}/CMakeLists.txt" "${PROJECT_SOURCE_DIR}/${layer}/*.cmake")
    list(APPEND layer_sources ${sources})
endforeach()
list(REMOVE_DUPLICATES layer_sources)
set(stamp "${PROJECT_BINARY_DIR}/layers-checked.stamp")
add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
    DEPENDS ${layer_sources} "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/LayerRules.cmake"
    COMMENT "Checking that every include and build step points down a layer"
    VERBATIM)
add_custom_target(kwirp_layers ALL DEPENDS "${stamp}")
