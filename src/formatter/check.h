// check.h - `srcfmt --check`: finds the mistakes in a language database that
// otherwise show only as wrong output.  Tested by tests/formatter/check_test.cpp
// (one small broken database per mistake) and the ctest check.bundled_database.
#pragma once

#include <string>
#include <vector>

#include "srcfmtdefs.h"

namespace srcfmt::fmt {

// One mistake: where it is and what it does.
struct Problem {
  int line = 0;       // physical line of the field (or of the entry)
  std::string entry;  // the entry's first name
  std::string field;  // the field's name, "names", or "-" for the whole entry
  std::string what;   // what is wrong and what it does
};

// Checks every entry of `src`: the form of each field (unknown names, flags
// with values, values without "="), the patterns (texts that compile to
// something else than they suggest, see docs/patterns.md), the keyword
// lists, the names, the "tc" references, the length after merging and the
// fields the queries cannot see.  False when the database cannot be opened.
bool check_database(const defs::Source& src, std::vector<Problem>& out);

// A problem as --check writes it: "PATH:LINE: entry NAME, field XX: WHAT".
std::string format_problem(const std::string& path, const Problem& p);

}  // namespace srcfmt::fmt
