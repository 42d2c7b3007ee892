// main.cpp - srcfmt: turns program source files into plain-TeX input.
// Hands the command line to the driver with the database settings of the
// build (CMakeLists.txt: SRCFMT_DEFSFILE, SRCFMT_BUILTIN_DEFS).
#include <cstdio>
#include <cstdlib>
#include <new>

#include "database.h"
#include "driver.h"
#if SRCFMT_BUILTIN_DEFS
#include "builtin.h"
#endif

#ifndef SRCFMT_DEFSFILE
#define SRCFMT_DEFSFILE "c:/tex/inputs/srcfmtdefs"
#endif

int main(int argc, char** argv) {
  srcfmt::fmt::Defaults defaults;
  defaults.defsfile = SRCFMT_DEFSFILE;
#if SRCFMT_BUILTIN_DEFS
  defaults.env_defsfile = std::getenv("SRCFMTDEFS");
  defaults.builtin = srcfmt::defs::builtin_defs();
#endif
  try {
    return srcfmt::fmt::run(argc, argv, defaults);
  } catch (const std::bad_alloc&) {
    // Output written so far has been flushed while the driver unwound.
    std::fputs("srcfmt: out of memory\n", stderr);
    return 1;
  }
}
