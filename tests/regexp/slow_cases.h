// slow_cases.h - test aid: patterns that take time exponential in their
// number of "\a" and "\p" when matched as written, with the lines they are
// tried on.  Shared by bound_test.cpp (step counts) and
// pathological_bench.cpp (times).
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace srcfmt::re::testing {

// ctx.memo_after that never lets a call remember: the walk as written.
inline constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// A pattern slow without remembering, and the line it is tried on: `unit`
// repeated to the wanted length, holding nothing that lets the pattern match.
struct Slow {
  const char* pattern;  // pattern text
  const char* unit;     // the line is this, repeated
  const char* about;    // what the case shows
};

inline constexpr Slow kSlow[] = {
    {"\\a\\a\\a\\a\\a\\a\\a\\a\\az", "x", "any-text nine deep, no z"},
    {"\\p\\p\\p\\p\\p\\p\\p\\pz", "x", "names eight deep"},
    {"\\a\\e\\a\\e\\a\\e\\a\\e\\az", "x\\\\\"y\\", "escapes decided at every level"},
    {"\\a?\\p\\a?\\p\\a?\\p\\a?\\pz", "ab c", "optional any-text and names"},
    {"(\\p\\()?\\a\\d?\\a?\\p\\a\\e\\az", "f( x", "groups, names that stay behind"},
};

// Patterns with as many "\a" and "\p" as a database entry can hold, too
// slow as written to be compared even on short lines: `piece` written
// `times` times, then `tail`.  Their states once outgrew the room a call
// has (the first shape is the one fuzz_regexp found, see
// fuzz/regressions/regexp/slow-b7878d2cbf2dd21e298a54a85d4b3eff1b98b44d);
// the line units hold backslashes, so both escape flags occur.
struct Many {
  const char* piece;  // the repeated part
  int times;          // how often
  const char* tail;   // after the last piece
  const char* unit;   // the line is this, repeated
  const char* about;  // what the case shows
};

inline constexpr Many kMany[] = {
    {"\\a?\\p\\h?", 127, "z", "ab\\ c^h", "optional any-text and names, the fuzzer's shape"},
    {"\\a", 511, "z", "x\\", "511 any-texts: the most a 1023-character entry holds"},
    {"\\p", 511, "z", "ab\\", "511 names"},
    {"(\\a?\\p)?", 127, "z", "ab c\\", "optional groups of loops"},
    {"\\a\\e", 255, "z", "x\\\\\"y\\", "escapes decided at every level"},
};

inline std::string pattern_of(const Many& m) {
  std::string p;
  for (int k = 0; k < m.times; ++k) p += m.piece;
  return p + m.tail;
}

inline std::string line_of(const char* unit, size_t length) {
  std::string line;
  while (line.size() < length) line += unit;
  line.resize(length);
  return line;
}

inline std::string line_of(const Slow& c, size_t length) {
  return line_of(c.unit, length);
}

}  // namespace srcfmt::re::testing
