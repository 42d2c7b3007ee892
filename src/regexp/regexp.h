// regexp.h - the pattern language: compiler (convexp) and matcher (expmatch).
//
// Patterns describe where comments, strings, literals, blocks and procedures
// begin and end.  convexp() turns pattern text into a compiled node list;
// expmatch() walks that list over one line of source text.
//
// Lines are NUL-terminated byte strings; positions are pointers into them and
// "the end of the text" is the terminating NUL.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace srcfmt::re {

// Kind bits of the first slot of every node.
inline constexpr unsigned OPTIONAL = 0x01;  // the element may be absent
inline constexpr unsigned LITERAL = 0x02;   // literal run
inline constexpr unsigned SPECIAL = 0x04;   // special element: a d e p ^ $ )
inline constexpr unsigned HASALT = 0x08;    // an alternative node follows
inline constexpr unsigned OPERATOR = 0x10;  // group "(" or alternative "|"

// Node sizes in slots.  A literal run is kind, count n, then n characters
// (stored as their unsigned byte values 1-255); a special element is kind and
// symbol ('a' 'd' 'e' 'p' '^' '$' ')'); a group or alternative is kind, symbol
// ('(' or '|') and a forward offset counted from the node's own first slot.
inline constexpr int32_t kLiteralHeadSlots = 2;  // kind and count before the characters
inline constexpr int32_t kSpecialSlots = 2;      // kind and symbol
inline constexpr int32_t kOperatorSlots = 3;     // kind, symbol and offset

// A compiled pattern.  The node layout is the classic one (kind; count and
// characters / symbol / symbol and offset) but every slot is a 32-bit value,
// so no count or offset is ever truncated, whatever the pattern's size.
// (tests/support/pattern_listing.h gives the compact one-byte-per-slot form
// and a readable listing.)
struct Pattern {
  std::vector<int32_t> code;  // the node slots, ending with a 0 slot
};

// Compiles pattern text `re`.  Returns no pattern when `re` is null or empty.
// Never fails otherwise; docs/patterns.md says how odd texts (lone "|",
// trailing backslash, unbalanced parentheses) compile.  Every count and
// offset of the result is exact, however long the text.
std::optional<Pattern> convexp(const char* re);

// How keywords and literal runs compare with source text.
enum class CaseMode : std::uint8_t {
  exact,  // byte for byte
  fold,   // the source's A-Z lowered first: a language that ignores case
};

// The comparison of keywords and literal runs: 0 when the first `n`
// characters of source text `s1` equal those of `s2` under `mode`, else 1.
// exact: strncmp semantics (stops where the texts differ or both end; n <= 0
// gives 0).  fold: lc_strncmp.
int re_strncmp(const char* s1, const char* s2, int n, CaseMode mode);

// Case-folding comparison: upper-case A-Z of `s1` (the source) are lowered;
// `s2` is compared as is.  0 when equal, 1 otherwise; n <= 0 gives 0.  The
// end of `s1` differs from every character of `s2` (even from its end).
int lc_strncmp(const char* s1, const char* s2, int n);

// Steps one expmatch call takes before it starts remembering the outcomes of
// its "\a" and "\p" loops (match.cpp).  Below this a call is cheap however
// it goes, and remembering would only cost.
inline constexpr std::uint64_t kMemoAfterSteps = 16384;

// The matcher's view of the current line.
struct MatchContext {
  const char* start = nullptr;      // _start: first position of the line
  bool escaped = false;             // _escaped: carried from call to call
  CaseMode mode = CaseMode::exact;  // how literal runs compare
  const bool* ident = nullptr;      // 256 flags: the identifier characters of "\p";
                                    // null: letters, digits and "_"
  std::uint64_t steps = 0;          // work of all calls so far: nodes visited, positions tried
  std::uint64_t memo_after = kMemoAfterSteps;  // steps of one call before it remembers
};

// Matches `re` against the line from position `s` (inside the line that
// begins at ctx.start).  Returns the position just after the match, or
// nullptr when there is none (or `re` is null or empty).  `re` must come
// from convexp.  `strtptr`, if given,
// receives where the match starts (nullptr when none).  `mstring`, if
// given, receives a name captured by "\p"; it must hold a line's length
// plus one byte.  Updates ctx.escaped as the any-text and name elements
// pass characters, and adds the call's work (nodes visited, loop rounds) to
// ctx.steps.  ctx.memo_after changes only how fast a call is, never what it
// reports: with the default, a call's time is polynomial in the text's
// length and the pattern's size, within the memory limits of
// docs/patterns.md (tests set 0 to remember from the first step; the largest
// value never remembers, which benchmarks use for comparison).
const char* expmatch(MatchContext& ctx, const char* s, const Pattern* re, const char** strtptr,
                     char* mstring);

}  // namespace srcfmt::re
