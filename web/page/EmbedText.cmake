# Writes files into a C++ source, byte for byte, as kwirp::<NAME>Text and kwirp::<NAME>Size: the engine, the
# page and its fonts go into kwirp-web, which carries them into every page it writes, and the compiled
# message catalogue into the browser's backend of l10n/ (po/CMakeLists.txt).
# Run with -DOUTPUT=<file.cpp> -DNAMES=<name,...> and -DFILE_<name>=<file> for each name.
set(body "")
string(REPLACE "," ";" NAMES "${NAMES}")
set(FILES "")
foreach(name IN LISTS NAMES)
    set(file "${FILE_${name}}")
    list(APPEND FILES "${file}")
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    # An array rather than a string literal, which compilers need not take beyond 64 KiB; one line per 16
    # bytes, and a final NUL so that an empty file still makes an array.
    string(REPEAT "[0-9a-f]" 32 line)
    string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(REPLACE "\n" "\n    " bytes "${bytes}")
    string(APPEND body "extern const char ${name}Text[];\nextern const std::size_t ${name}Size;\n"
                       "const char ${name}Text[] = {\n    ${bytes}'\\0'};\n"
                       "const std::size_t ${name}Size = ${size};\n\n")
endforeach()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [=[
// Generated at build time from @FILES@; edit those files, not this one.
#include <cstddef>

namespace kwirp {

@body@
} // namespace kwirp
]=] @ONLY)
