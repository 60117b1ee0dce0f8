# Runs one of tests/format/run.mjs's checks (-DCHECK=js-format, js-lint, python-format or python-lint) with
# node and the npm packages of tests/format/package-lock.json; skipped where either is missing.
# Run with -DSOURCE_DIR=<project> -DCHECK=<check> -DTOOL=<the npm package the check runs>.
find_program(node NAMES node nodejs NO_CACHE)
if(NOT node)
    message("Skipped: node is not installed (Debian's nodejs package).")
    return()
endif()
if(NOT EXISTS "${SOURCE_DIR}/tests/format/node_modules/${TOOL}/package.json")
    message("Skipped: ${TOOL} is not installed (tests/format's npm packages: dev/install-deps.sh --checks, or "
            "npm ci --prefix tests/format --ignore-scripts).")
    return()
endif()
execute_process(COMMAND "${node}" "${SOURCE_DIR}/tests/format/run.mjs" check ${CHECK}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${output}")
endif()
message("${output}")
