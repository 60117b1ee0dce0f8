# One place for the compiler warnings every target of ours builds with.
option(KWIRP_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(kwirp_set_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall              # the usual suspects
        -Wextra            # unused parameters, sign compares, missing initialisers
        -Wpedantic         # stay in standard C++
        -Wshadow           # a local hiding a member is how command state goes stale
        -Wconversion       # byte <-> int <-> size_t narrowing is where Windows-1252 text breaks
        -Wsign-conversion
        -Wnon-virtual-dtor # interfaces are deleted through base pointers
        -Wold-style-cast
        -Woverloaded-virtual
        $<$<BOOL:${KWIRP_WARNINGS_AS_ERRORS}>:-Werror>
        # GCC 12 at -O3 inlines std::string's operator+ far enough to warn of overlapping copies that cannot
        # happen (a false alarm that GCC 13 no longer gives): off there, where it would only be noise.
        $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endfunction()
