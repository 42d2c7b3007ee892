// match_test.cpp - tests of the pattern matcher (src/regexp/match.cpp): the
// table of worked cases, the escape flag carried between calls, long
// patterns, deep nesting, and the two comparisons.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "match_cases.h"
#include "regexp.h"

namespace srcfmt::re {
namespace {

using testing::by_expmatch;
using testing::kMatchCases;
using testing::kNo;
using testing::kUntouched;
using testing::MatchCase;
using testing::Outcome;

// Compiles the pattern afresh and matches it once in a new context, so no escape flag or
// remembered state passes between calls. Text that convexp turns down, such as "", reaches
// expmatch as a null pattern.
Outcome run(const char* pattern, const std::string& line, int from, bool esc_in, bool onecase) {
  const std::optional<Pattern> p = convexp(pattern);
  return by_expmatch(p ? &*p : nullptr, line, from, esc_in, onecase);
}

// Non-fatal checks let one wrong field show together with the others, and later cases still run.
TEST(Expmatch, WorkedCases) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(std::string("pattern «") + c.pattern + "» line «" + c.line + "» from " +
                 std::to_string(c.from));
    const Outcome o = run(c.pattern, c.line, c.from, c.esc_in, c.onecase);
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.start, c.start);
    // A null name in the table means that nothing may be written, so the buffer must still hold
    // the junk put there before the call.
    EXPECT_EQ(o.name, c.name ? c.name : kUntouched);
    EXPECT_EQ(o.esc_out, c.esc_out);
  }
}

// The slot points at the line before each call; a call that returned early without clearing it
// would therefore be noticed.
TEST(Expmatch, NoPatternGivesNoMatchAndClearsTheStartSlot) {
  const std::string line = "abc";
  MatchContext ctx;
  ctx.start = line.c_str();
  const char* start = line.c_str();
  EXPECT_EQ(expmatch(ctx, line.c_str(), nullptr, &start, nullptr), nullptr);
  EXPECT_EQ(start, nullptr);
  const Pattern empty;  // not from convexp: no slots at all
  start = line.c_str();
  EXPECT_EQ(expmatch(ctx, line.c_str(), &empty, &start, nullptr), nullptr);
  EXPECT_EQ(start, nullptr);
}

// Both output pointers are null here. In "foo(x)" the name takes offsets 0 to 2 and the
// parenthesis offset 3, so the match ends at 4.
TEST(Expmatch, SlotsAreOptional) {
  const std::string line = "foo(x)";
  std::optional<Pattern> p = convexp("\\p\\(");
  MatchContext ctx;
  ctx.start = line.c_str();
  EXPECT_EQ(expmatch(ctx, line.c_str(), &*p, nullptr, nullptr), line.c_str() + 4);
}

// The escape flag is the caller's: one search's result is the next one's input.
TEST(Expmatch, EscapeFlagCarriesFromCallToCall) {
  const std::string line = "\\\"x";  // backslash, quote, x
  std::optional<Pattern> quote = convexp("(\")");
  std::optional<Pattern> end = convexp("\\e\"");
  MatchContext ctx;
  ctx.start = line.c_str();
  // The group forces a full scan from the backslash, which sets the flag; the quote then matches
  // at offset 1 and leaves the flag set.
  EXPECT_EQ(expmatch(ctx, line.c_str(), &*quote, nullptr, nullptr), line.c_str() + 2);
  EXPECT_TRUE(ctx.escaped);
  // Starting on the quote with the flag still set, "\e" refuses it, and no other quote follows.
  EXPECT_EQ(expmatch(ctx, line.c_str() + 1, &*end, nullptr, nullptr), nullptr);
  // With the flag cleared, the same call from the same place accepts the quote and ends at 2.
  ctx.escaped = false;
  EXPECT_EQ(expmatch(ctx, line.c_str() + 1, &*end, nullptr, nullptr), line.c_str() + 2);
}

// A realistic block-begin entry: 40 words between delimiters.
TEST(Expmatch, FortyWordAlternation) {
  // No word may be a proper prefix of a later one: the earlier alternative would be kept, and the
  // closing "\d" would then fail on the longer word.
  const std::vector<std::string> words = {
      "begin",     "case",    "class",     "declare",   "do",      "else",      "elsif",
      "entry",     "for",     "function",  "generic",   "if",      "interface", "loop",
      "module",    "package", "procedure", "program",   "record",  "repeat",    "select",
      "struct",    "switch",  "task",      "then",      "try",     "type",      "union",
      "unit",      "until",   "when",      "while",     "with",    "accept",    "body",
      "exception", "native",  "object",    "protected", "separate"};
  ASSERT_EQ(words.size(), 40u);
  std::string pattern = "\\d(";
  for (size_t i = 0; i < words.size(); ++i) pattern += (i ? "|" : "") + words[i];
  pattern += ")\\d";
  for (const std::string& w : words) {
    SCOPED_TRACE(w);
    const Outcome hit = run(pattern.c_str(), "  " + w + " x\n", 0, false, false);
    // For "begin": two blanks, five letters and the blank before x give 8, which is 5 + 3. The
    // start is 0 because the leading "\d" covers both blanks.
    EXPECT_EQ(hit.end, static_cast<int>(w.size()) + 3);
    EXPECT_EQ(hit.start, 0);
    EXPECT_EQ(run(pattern.c_str(), "x = " + w + "\n", 0, false, false).end,
              static_cast<int>(w.size()) + 4);  // the delimiter at the line end is empty
    // A letter touching the word on either side leaves no delimiter there, so the match must fail.
    EXPECT_EQ(run(pattern.c_str(), "x" + w + " ", 0, false, false).end, kNo);
    EXPECT_EQ(run(pattern.c_str(), " " + w + "x ", 0, false, false).end, kNo);
  }
  // "do" comes before "done" would: the first alternative that matches is kept.
  EXPECT_EQ(run(pattern.c_str(), " done ", 0, false, false).end, kNo);
}

// Cycles through a to z, so the text has no pattern specials, compiles to a single run and never
// contains the "#" or "." used below.
std::string long_literal(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// 200 characters: longer than a byte count, and compared in several pieces.
TEST(Expmatch, TwoHundredCharacterLiteral) {
  const std::string lit = long_literal(200);
  // Two characters skipped plus 200 matched give 202; the line feed is not part of the match.
  EXPECT_EQ(run(lit.c_str(), "zz" + lit + "\n", 0, false, false).end, 202);
  EXPECT_EQ(run(lit.c_str(), "zz" + lit + "\n", 0, false, false).start, 2);
  EXPECT_EQ(run(lit.c_str(), lit.substr(0, 199), 0, false, false).end, kNo);
  // The changed offsets include both sides of 64 and the last character, so a comparison that
  // skips a piece or stops early is caught.
  for (size_t at : {size_t{1}, size_t{63}, size_t{64}, size_t{130}, size_t{199}}) {
    std::string bad = lit;
    bad[at] = '#';
    EXPECT_EQ(run(lit.c_str(), bad, 0, false, false).end, kNo) << "changed at " << at;
  }
  std::string upper = lit;
  // Starts at 1 because the quick scan looks for the first character as written, even when case is
  // ignored.
  for (size_t i = 1; i < upper.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
  EXPECT_EQ(run(lit.c_str(), "." + upper, 0, false, true).end, 201);
  EXPECT_EQ(run(lit.c_str(), "." + upper, 0, false, false).end, kNo);
}

// The y stands after all 1000 closings, so the matcher must come back out of every group before it
// can accept or refuse the line.
TEST(Expmatch, DeeplyNestedGroups) {
  const std::string pattern = std::string(1000, '(') + "x" + std::string(1000, ')') + "y";
  EXPECT_EQ(run(pattern.c_str(), "axy", 0, false, false).end, 3);
  EXPECT_EQ(run(pattern.c_str(), "axz", 0, false, false).end, kNo);
}

// Runs each row through lc_strncmp and through re_strncmp in fold mode, which must agree. The
// result is 0 for equal and 1 for different, with no ordering.
TEST(Comparisons, LowerCaseCompare) {
  struct Case {
    const char* s1;  // source text
    const char* s2;  // pattern or keyword text
    int len;         // count compared
    int want;        // result
  };
  // "[" and "{" are 0x5B and 0x7B, as far apart as "A" and "a"; folding by setting bit 0x20
  // without a range check would wrongly make them equal.
  const Case cases[] = {
      {"ABC", "abc", 3, 0}, {"aBc", "abc", 3, 0},   {"abc", "ABC", 3, 1},  // s2 is not folded
      {"AbX", "abc", 2, 0}, {"ab", "abc", 3, 1},    {"abc", "ab", 3, 1},
      {"x", "y", 0, 0},     {"x", "y", -1, 0},      {"[", "{", 1, 1},  // only A-Z fold
      {"@", "`", 1, 1},     {"\xC4", "\xE4", 1, 1}, {"", "", 1, 1},    // end of s1
      {"ab", "ab", 3, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lc_strncmp(c.s1, c.s2, c.len), c.want) << c.s1 << " / " << c.s2 << " / " << c.len;
    EXPECT_EQ(re_strncmp(c.s1, c.s2, c.len, CaseMode::fold), c.want) << c.s1 << " / " << c.s2;
  }
}

// Only the first len characters count, so "abx" equals "aby" at 2, and a source text that ends
// early differs from a longer pattern.
TEST(Comparisons, ExactCompare) {
  constexpr CaseMode exact = CaseMode::exact;
  EXPECT_EQ(re_strncmp("ab", "ab", 2, exact), 0);
  EXPECT_EQ(re_strncmp("abx", "aby", 2, exact), 0);
  EXPECT_EQ(re_strncmp("ab", "ac", 2, exact), 1);
  EXPECT_EQ(re_strncmp("AB", "ab", 2, exact), 1);
  EXPECT_EQ(re_strncmp("a", "ab", 2, exact), 1);
  EXPECT_EQ(re_strncmp("a", "b", 0, exact), 0);
}

}  // namespace
}  // namespace srcfmt::re
