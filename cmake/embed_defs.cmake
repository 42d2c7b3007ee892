# embed_defs.cmake - writes a C++ file that holds a copy of the language
# database, so that srcfmt finds one when no database file is there.
#
#   cmake -DINPUT=share/srcfmtdefs -DOUTPUT=builtin_defs.cpp -P embed_defs.cmake
#
# Run at build time whenever share/srcfmtdefs changes (src/srcfmtdefs/CMakeLists.txt);
# the copy is never kept in the source tree.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
# Twenty bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x..',){20})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by cmake/embed_defs.cmake; do not edit.
#include \"builtin.h\"

namespace srcfmt::defs {
namespace {
// The database's ${size} bytes and a NUL (so that an empty database compiles).
constexpr char kText[] = {
    ${bytes}'\\0'};
}  // namespace

std::string_view builtin_defs() { return {kText, sizeof kText - 1}; }

}  // namespace srcfmt::defs
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
