// driver.h - the whole program: run() reads the command line in order and
// formats each input.
#pragma once

namespace srcfmt::fmt {

struct Defaults;  // database.h

// Runs the program on the arguments (argv[0] is the program name), with the
// database settings it was built with.  Returns the exit status.
int run(int argc, const char* const* argv, const Defaults& defaults);
// The same with the original lookup: no built-in copy, no SRCFMTDEFS, the
// default path "c:/tex/inputs/srcfmtdefs".
int run(int argc, const char* const* argv);

}  // namespace srcfmt::fmt
