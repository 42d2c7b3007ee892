// builtin.h - the copy of share/srcfmtdefs compiled into the program, read
// when no database file is found.  The definition is generated at build time
// (cmake/embed_defs.cmake) into the library srcfmt_builtin_defs.
#pragma once

#include <string_view>

namespace srcfmt::defs {

// The bundled database's text, byte for byte.
std::string_view builtin_defs();

}  // namespace srcfmt::defs
