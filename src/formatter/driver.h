// driver.h - the whole program: run() reads the command line in order and
// formats each input.
#pragma once

namespace srcfmt::fmt {

// The database path used when no "-d" is given (a build setting).
const char* default_defsfile();

// Runs the program on the arguments (argv[0] is the program name).
// Returns the exit status.
int run(int argc, const char* const* argv);

}  // namespace srcfmt::fmt
