# Writes the window's form into a C++ source, byte for byte, so that the tools read the very vocabulary
# lists the window shows. Run with -DFORM=<Unit1.ui> -DSOURCE_NAME=<name in findings> -DOUTPUT=<file.cpp>.
file(READ "${FORM}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# One line per 16 bytes keeps the generated file readable in a debugger.
string(REGEX REPLACE "(('[^']+',){16})" "\\1\n    " bytes "${bytes}")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [=[
// Generated from @FORM@ at build time; edit the form, not this file.
#include <cstddef>

namespace kwirp {

extern const char BuiltInFormText[];
extern const std::size_t BuiltInFormSize;
extern const char BuiltInFormSource[];

const char BuiltInFormText[] = {
    @bytes@
    '\0'};
const std::size_t BuiltInFormSize = @size@;
const char BuiltInFormSource[] = "@SOURCE_NAME@";

} // namespace kwirp
]=] @ONLY)
