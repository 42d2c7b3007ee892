// main.cpp - srcfmt: turns program source files into plain-TeX input.
// Only hands the command line to the driver.
#include "formatter.h"

int main(int argc, char** argv) { return srcfmt::fmt::run(argc, argv); }
