// main.cpp - srcfmt: turns program source files into plain-TeX input.
// Only hands the command line to the driver.
#include <cstdio>
#include <new>

#include "driver.h"

int main(int argc, char** argv) {
  try {
    return srcfmt::fmt::run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Output written so far has been flushed while the driver unwound.
    std::fputs("srcfmt: out of memory\n", stderr);
    return 1;
  }
}
