# Fails when a C++ file of the tree is not laid out as clang-format lays it out with the project's
# .clang-format. Debian 12's clang-format 14 and the clang-format 19 that Debian 12 and 13 both carry lay the
# tree out alike; the check runs whichever of them is there, 19 first, and is skipped where neither is.
# Run with -DSOURCE_DIR=<project>.
set(versions 19 14)
set(formatter "")
foreach(version IN LISTS versions)
    find_program(candidate NAMES clang-format-${version} clang-format NO_CACHE)
    if(candidate)
        execute_process(COMMAND "${candidate}" --version OUTPUT_VARIABLE version_text
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(version_text MATCHES "version ${version}\\.")
            set(formatter "${candidate}")
            break()
        endif()
    endif()
    unset(candidate)
endforeach()
if(NOT formatter)
    message("Skipped: neither clang-format 19 nor 14 is installed (Debian's clang-format-19 package).")
    return()
endif()

set(folders adventure app authoring bench console core fuzz l10n tests tools web)
set(files "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    list(FILTER found EXCLUDE REGEX "/node_modules/")
    list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND "${formatter}" --dry-run --Werror --style=file ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result ERROR_VARIABLE differences)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "These files are not laid out as ${formatter} lays them out; run dev/format.sh, or "
                        "${formatter} -i on them:\n${differences}")
endif()
list(LENGTH files count)
message("${count} files laid out as ${formatter} lays them out.")
