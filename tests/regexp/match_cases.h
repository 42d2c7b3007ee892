// match_cases.h - test aid: the table of worked matching cases and the way
// one case is run through expmatch, shared by match_test.cpp (the table
// against expmatch) and reference_test.cpp (the table against the reference
// matcher, to show the reference follows the same rules, and expmatch
// against the reference on generated cases).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "regexp.h"

namespace srcfmt::re::testing {

inline constexpr int kNo = -1;                  // "none" for an end or start offset
inline constexpr const char* kUntouched = "#";  // the name buffer before a call

// What one call reports, as offsets into the line.
struct Outcome {
  int end;           // offset after the match, or kNo
  int start;         // start slot as an offset, or kNo
  std::string name;  // the name buffer afterwards
  bool esc_out;      // escape flag afterwards

  bool operator==(const Outcome&) const = default;
};

inline std::string show(const Outcome& o) {
  return "end " + std::to_string(o.end) + " start " + std::to_string(o.start) + " name «" + o.name +
         "» esc " + (o.esc_out ? "1" : "0");
}

inline constexpr int kUnset = -2;   // the start slot was left as it was before the call
inline constexpr char kJunk = '#';  // what the start slot points to before a call

inline int offset(const char* p, const std::string& line) {
  if (p == &kJunk) return kUnset;
  return p ? static_cast<int>(p - line.c_str()) : kNo;
}

// Runs expmatch with pattern `p` (may be null) on `line` from offset `from`.
// The start slot and the name buffer hold junk before the call, so a slot the
// call should have set but did not shows.  `memo_after` is the context's
// (0: remember from the first step).
inline Outcome by_expmatch(const Pattern* p, const std::string& line, int from, bool esc_in,
                           bool onecase, std::uint64_t memo_after = kMemoAfterSteps,
                           const bool* ident = nullptr) {
  MatchContext ctx;
  ctx.memo_after = memo_after;
  ctx.ident = ident;
  ctx.start = line.c_str();
  ctx.escaped = esc_in;
  ctx.mode = onecase ? CaseMode::fold : CaseMode::exact;
  std::vector<char> name(line.size() + 2, '\0');
  name[0] = kUntouched[0];
  const char* start = &kJunk;
  const char* end = expmatch(ctx, line.c_str() + from, p, &start, name.data());
  return {offset(end, line), offset(start, line), name.data(), ctx.escaped};
}

// One call: pattern text, line, where matching starts and the flags going in,
// and what must come out.  Offsets count from the line's first character.
struct MatchCase {
  const char* pattern;  // pattern text, as in a database entry
  const char* line;     // the whole line
  int from;             // offset where matching starts
  bool esc_in;          // escape flag going in
  bool onecase;         // case-ignoring language (lc_strncmp)
  int end;              // offset just after the match, or kNo
  int start;            // offset in the start slot, or kNo
  const char* name;     // name captured by "\p", or nullptr when none is written
  bool esc_out;         // escape flag coming out
};

constexpr bool F = false;
constexpr bool T = true;

// clang-format off
inline constexpr MatchCase kMatchCases[] = {
  // The end of a comment, found from the line start.
  {"*/", "x */ y", 0, F, F, 4, 2, nullptr, F},
  {"*/", "*/ */", 1, F, F, 5, 3, nullptr, F},
  // A quote ends a string unless an unpaired backslash stands before it.
  {"\\e\"", "a\\\"b\"", 0, F, F, 5, 4, nullptr, F},
  {"\\e\"", "a\\\\\"b", 0, F, F, 4, 3, nullptr, F},
  {"\\e\"", "\"x\"", 0, T, F, 3, 2, nullptr, F},   // flag from an earlier call
  {"(\")", "\\\"", 0, F, F, 2, 1, nullptr, T},    // a match can leave it set
  // With the flag set on entry: the quick scan keeps it, a full scan clears it.
  {"*/", "xyz", 0, T, F, kNo, kNo, nullptr, T},
  {"\\e\"", "xyz", 0, T, F, kNo, kNo, nullptr, F},
  // Line anchors.
  {"^x", "x", 0, F, F, 1, 0, nullptr, F},
  {"^x", "xx", 1, F, F, kNo, kNo, nullptr, F},
  {"^x", "ax", 0, F, F, kNo, kNo, nullptr, F},
  {"$", "ab\n", 0, F, F, 3, 2, nullptr, F},
  {"$", "ab", 0, F, F, 2, 2, nullptr, F},
  {"a$", "ab\n", 0, F, F, kNo, kNo, nullptr, F},
  {"b$", "ab\n", 0, F, F, 3, 1, nullptr, F},
  // Delimiters: blanks and tabs, or the start or end of the line.
  {"\\d", "ab", 0, F, F, 0, 0, nullptr, F},
  {"a\\d", "ab", 0, F, F, kNo, kNo, nullptr, F},
  {"a\\d", "a\tb", 0, F, F, 2, 0, nullptr, F},
  {"a\\d", "a\n", 0, F, F, 1, 0, nullptr, F},
  {"\\dif", "xif", 0, F, F, kNo, kNo, nullptr, F},
  {"\\dif", "if", 0, F, F, 2, 0, nullptr, F},
  {"\\dif", " x if", 0, F, F, 5, 2, nullptr, F},
  // Procedure names.
  {"\\p\\(", "foo(bar)", 0, F, F, 4, 0, "foo", F},
  {"\\p(", "foo(bar)", 0, F, F, kNo, kNo, nullptr, F},
  {"\\p\\d", "abc def", 0, F, F, 4, 1, "bc", F},
  {"\\p?\\d", "abc def", 0, F, F, 0, 0, nullptr, F},
  {"\\p", "abc", 0, F, F, kNo, kNo, nullptr, F},
  {"\\p\\(", "a\\b(", 0, F, F, 4, 2, "b", F},           // passing a name clears the flag
  {"(\\p\\()z", "ab(c", 0, F, F, kNo, kNo, "b", F},     // a failed branch's name stays
  // The start slot is none after a failed search, whatever inner "\a" found.
  {"b(\\ax)xb", "baa x", 0, F, F, kNo, kNo, nullptr, F},
  // Any text: the shortest, and a non-optional one must not be empty.
  {"x\\ay", "xy", 0, F, F, kNo, kNo, nullptr, F},
  {"x\\ay", "xyxzy", 0, F, F, 5, 2, nullptr, F},
  {"x\\a", "xyz", 0, F, F, kNo, kNo, nullptr, F},
  {"x\\a?", "x", 0, F, F, 1, 0, nullptr, F},
  {"x\\a?", "xyz", 0, F, F, 1, 0, nullptr, F},
  // Case-ignoring language: the quick scan wants the first character as written.
  {"begin", "BEGIN", 0, F, T, kNo, kNo, nullptr, F},
  {"begin", "bEGIN", 0, F, T, 5, 0, nullptr, F},
  {"begin|end", "BEGIN", 0, F, T, 5, 0, nullptr, F},
  {"begin|end", "xEND", 0, F, T, 4, 1, nullptr, F},
  {"begin|end", "BEGIN", 0, F, F, kNo, kNo, nullptr, F},
  {"(begin)", "BEGIN", 0, F, T, 5, 0, nullptr, F},
  // "?" makes a whole literal run optional; one character needs a group.
  {"x(ab?c)y", "xy", 0, F, F, 2, 0, nullptr, F},
  {"x(ab?c)y", "xacy", 0, F, F, kNo, kNo, nullptr, F},
  {"x(ab?c)y", "xabcy", 0, F, F, 5, 0, nullptr, F},
  {"a(b)?c", "ac", 0, F, F, 2, 0, nullptr, F},
  {"a(b)?c", "abc", 0, F, F, 3, 0, nullptr, F},
  // The sides of "|".
  {"ab|cd", "cd", 0, F, F, 2, 0, nullptr, F},
  {"ab|cd", "xab", 0, F, F, 3, 1, nullptr, F},
  {"ab|cd", "ad", 0, F, F, kNo, kNo, nullptr, F},
  {"x|y\\d", "y z", 0, F, F, 2, 0, nullptr, F},
  {"x|y\\d", "xz", 0, F, F, kNo, kNo, nullptr, F},
  {"x|y\\d", "x", 0, F, F, 1, 0, nullptr, F},
  {"x|\\dy", "zy", 0, F, F, kNo, kNo, nullptr, F},
  {"x|\\dy", "z y", 0, F, F, 3, 1, nullptr, F},
  {"x|\\dy", "y", 0, F, F, 1, 0, nullptr, F},
  {"x|\\dy", "x", 0, F, F, 1, 0, nullptr, F},
  {"y\\a|x", "yzx", 0, F, F, 3, 0, nullptr, F},
  {"y\\a|x", "yx", 0, F, F, kNo, kNo, nullptr, F},
  {"y\\ax", "yzx", 0, F, F, 3, 0, nullptr, F},
  {"y\\ax", "yx", 0, F, F, kNo, kNo, nullptr, F},
  {"a\\e|b", "ab", 0, F, F, 1, 0, nullptr, F},   // decided by "a"
  {"a\\e|b", "b", 0, F, F, kNo, kNo, nullptr, F}, // "a" has no alternative
  {"\\e|x", "x", 0, F, F, 1, 0, nullptr, F},
  {"(\\e|x)", "x", 0, F, F, 1, 0, nullptr, F},
  {"(do|done)\\d", "done ", 0, F, F, kNo, kNo, nullptr, F},  // first success is kept
  {"(done|do)\\d", "done ", 0, F, F, 5, 0, nullptr, F},
  // Unbalanced parentheses.
  {"ab)cd", "abxx", 0, F, F, 2, 0, nullptr, F},
  {"a)b", "ab", 0, F, F, 1, 0, nullptr, F},
  {"(ab", "xab", 0, F, F, 3, 1, nullptr, F},
  {"(ab)", "xab", 0, F, F, 3, 1, nullptr, F},
  {"(", "ab", 0, F, F, 0, 0, nullptr, F},
  {")", "ab", 0, F, F, 0, 0, nullptr, F},
  // "|" with nothing before it, doubled, and followed by "?".
  {"|x", "x", 0, F, F, 1, 0, nullptr, F},
  {"|x", "ax", 0, F, F, 2, 1, nullptr, F},
  {"(|x)", "ax", 0, F, F, 2, 1, nullptr, F},
  {"|", "ab", 0, F, F, 0, 0, nullptr, F},
  {"a||b", "b", 0, F, F, 1, 0, nullptr, F},
  {"a||b", "a", 0, F, F, 1, 0, nullptr, F},
  {"a|?b", "ab", 0, F, F, 1, 0, nullptr, F},  // "|?" is no optional group
  {"a|?b", "b", 0, F, F, 1, 0, nullptr, F},
  // A backslash ending the pattern is a literal backslash.
  {"a\\", "xa\\", 0, F, F, 3, 1, nullptr, F},
  {"\\", "a\\b", 0, F, F, 2, 1, nullptr, F},
};
// clang-format on

}  // namespace srcfmt::re::testing
