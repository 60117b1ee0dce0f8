# The page's fonts are cut from the window's own at build time: a page without them would look other than the
# window, in silence. Where the browser edition is built, the tools that cut them are required.
# Included with KWIRP_PYTHON and KWIRP_FONT_FOLDER set, or run alone (cmake -DKWIRP_PYTHON=... -P) to check.
set(font_packages "python3-fonttools python3-brotli fonts-liberation")
execute_process(COMMAND "${KWIRP_PYTHON}" -c "import fontTools.subset, brotli" RESULT_VARIABLE no_font_tools
                OUTPUT_QUIET ERROR_QUIET)
if(NOT no_font_tools EQUAL 0 OR NOT EXISTS "${KWIRP_FONT_FOLDER}/LiberationSans-Regular.ttf"
   OR NOT EXISTS "${KWIRP_FONT_FOLDER}/LiberationSans-Bold.ttf"
   OR NOT EXISTS "${KWIRP_FONT_FOLDER}/LiberationMono-Regular.ttf")
    message(FATAL_ERROR "The browser edition carries the window's fonts in every page, and cutting them needs "
                        "Debian's packages ${font_packages} (dev/install-deps.sh --checks installs them). "
                        "Install them, or build without the browser edition by taking emcc off the PATH.")
endif()
