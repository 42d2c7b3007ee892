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

inline std::string line_of(const Slow& c, size_t length) {
  std::string line;
  while (line.size() < length) line += c.unit;
  line.resize(length);
  return line;
}

}  // namespace srcfmt::re::testing
