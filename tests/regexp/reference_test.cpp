// reference_test.cpp - expmatch (src/regexp/match.cpp) against the slow
// reference matcher of reference.h on many generated patterns and lines.
//
// The generated patterns use every element of the pattern language ("\a",
// "\d", "\e", "\p", "^", "$", groups, "?", "|", escaped and trailing
// backslashes, stray parentheses) and the lines hold blanks, tabs,
// backslashes, quotes, letters of both cases and an optional line feed.  The
// two must agree exactly on the end, the start slot, the captured name and
// the escape flag afterwards; nothing is left out of the generation.
#include "reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "layout_check.h"
#include "match_cases.h"
#include "pattern_listing.h"
#include "regexp.h"

namespace srcfmt::re {
namespace {

using testing::by_expmatch;
using testing::kUntouched;
using testing::offset;
using testing::Outcome;
using testing::show;

constexpr int kPatterns = 60000;       // generated patterns
constexpr int kLinesPerPattern = 12;   // generated lines tried with each
constexpr unsigned kSeed = 20240611u;  // fixed, so a failure can be replayed
constexpr int kNestedPatterns = 6000;  // generated patterns with several "\a" or "\p"
constexpr int kNestedLoopsMax = 4;     // "\a" and "\p" in one of them, at most
constexpr int kNestedLineMax = 24;     // characters of a line tried with them, at most

Outcome by_reference(const char* re, const std::string& line, int from, bool esc, bool oc,
                     const bool* ident = nullptr) {
  std::string name = kUntouched;
  const char* start = &testing::kJunk;
  const char* end =
      reference::match(re, line.c_str(), line.c_str() + from, esc, oc, &start, &name, ident);
  return {offset(end, line), offset(start, line), name, esc};
}

// The reference follows the same rules: it gives every worked case too.
TEST(Reference, AgreesWithTheWorkedCases) {
  for (const testing::MatchCase& c : testing::kMatchCases) {
    const Outcome o = by_reference(c.pattern, c.line, c.from, c.esc_in, c.onecase);
    const Outcome want{c.end, c.start, c.name ? c.name : kUntouched, c.esc_out};
    EXPECT_EQ(o, want) << "pattern «" << c.pattern << "» line «" << c.line << "»: " << show(o);
  }
}

std::string random_pattern(std::mt19937& rng) {
  static const std::vector<std::string> tokens = {"x",   "y",   "xy",  "\"",  " ", "\\\\", "\\(",
                                                  "\\a", "\\d", "\\e", "\\p", "^", "$",    "(",
                                                  "(",   ")",   "?",   "?",   "|", "|"};
  std::uniform_int_distribution<size_t> pick(0, tokens.size() - 1);
  std::uniform_int_distribution<int> count(1, 7);
  std::string p;
  for (int n = count(rng); n > 0; --n) p += tokens[pick(rng)];
  if (rng() % 16 == 0) p += "\\";  // a trailing backslash
  return p;
}

std::string random_line(std::mt19937& rng) {
  static const std::string chars = "xxyyX  \t\\\\\"(";
  std::uniform_int_distribution<size_t> pick(0, chars.size() - 1);
  std::uniform_int_distribution<int> length(0, 7);
  std::string line;
  for (int n = length(rng); n > 0; --n) line += chars[pick(rng)];
  if (rng() % 2 == 0) line += '\n';
  return line;
}

// Runs one case both ways; a disagreement counts in `failures`.
void agree(const std::string& re, const Pattern& p, const std::string& line, int from, bool esc,
           bool oc, std::uint64_t memo_after, int& failures) {
  const Outcome got = by_expmatch(&p, line, from, esc, oc, memo_after);
  const Outcome want = by_reference(re.c_str(), line, from, esc, oc);
  if (!(got == want)) {
    ++failures;
    ADD_FAILURE() << "pattern «" << re << "» line «" << line << "» from " << from << " esc " << esc
                  << " onecase " << oc << " memo_after " << memo_after
                  << "\n  expmatch:  " << show(got) << "\n  reference: " << show(want) << "\n"
                  << dump(p);
  }
}

// The generated cases with the given ctx.memo_after.
void agree_on_generated(std::uint64_t memo_after) {
  std::mt19937 rng(kSeed);
  int failures = 0;
  for (int i = 0; i < kPatterns && failures < 10; ++i) {
    const std::string re = random_pattern(rng);
    const std::optional<Pattern> p = convexp(re.c_str());
    ASSERT_TRUE(p.has_value()) << re;
    ASSERT_EQ(testing::check_layout(*p), "") << re;
    for (int k = 0; k < kLinesPerPattern; ++k) {
      const std::string line = random_line(rng);
      const int from = static_cast<int>(rng() % (line.size() + 1));
      const bool esc = rng() % 2 == 0;
      const bool oc = rng() % 4 == 0;
      agree(re, *p, line, from, esc, oc, memo_after, failures);
    }
  }
}

TEST(Reference, AgreesOnGeneratedCases) {
  agree_on_generated(kMemoAfterSteps);
}

// The same cases with the matcher remembering loop outcomes from its first
// step: remembering changes no result.
TEST(Reference, AgreesOnGeneratedCasesWhenRemembering) {
  agree_on_generated(0);
}

// Patterns with several "\a" and "\p" one after another (the shapes that are
// slow without remembering), "\e" between them and names in groups that may
// fail later, on longer lines of identifiers, backslashes and stops.
std::string nested_pattern(std::mt19937& rng) {
  static const std::vector<std::string> loops = {"\\a", "\\a?", "\\p", "\\p?"};
  static const std::vector<std::string> others = {"x",   "y",  "\\e", "\\d",   "\\(", "(\\p\\()",
                                                  "(x|", "y)", "|",   "(\\a?", ")",   "\\\\",
                                                  "?",   "$",  "^",   "\"",    "z"};
  std::uniform_int_distribution<size_t> loop(0, loops.size() - 1);
  std::uniform_int_distribution<size_t> other(0, others.size() - 1);
  std::uniform_int_distribution<int> count(2, kNestedLoopsMax);
  std::string p;
  for (int n = count(rng); n > 0; --n) {
    p += loops[loop(rng)];
    if (rng() % 2 == 0) p += others[other(rng)];
  }
  if (rng() % 2 == 0) p += others[other(rng)];
  return p;
}

std::string nested_line(std::mt19937& rng) {
  static const std::string chars = "xxxyyz_\\\\( \"";
  std::uniform_int_distribution<size_t> pick(0, chars.size() - 1);
  std::uniform_int_distribution<int> length(0, kNestedLineMax);
  std::string line;
  for (int n = length(rng); n > 0; --n) line += chars[pick(rng)];
  if (rng() % 2 == 0) line += '\n';
  return line;
}

TEST(Reference, AgreesOnNestedLoops) {
  std::mt19937 rng(kSeed + 1);
  int failures = 0;
  for (int i = 0; i < kNestedPatterns && failures < 10; ++i) {
    const std::string re = nested_pattern(rng);
    const std::optional<Pattern> p = convexp(re.c_str());
    for (int k = 0; k < kLinesPerPattern; ++k) {
      const std::string line = nested_line(rng);
      const int from = static_cast<int>(rng() % (line.size() + 1));
      const bool esc = rng() % 2 == 0;
      const bool oc = rng() % 4 == 0;
      agree(re, *p, line, from, esc, oc, 0, failures);
      agree(re, *p, line, from, esc, oc, kMemoAfterSteps, failures);
    }
  }
}

// A language's own identifier characters (an entry's "id"): "-" and "("
// count as well, so the name element and its shortcuts (the runs it skips,
// where a name can start) take them; "x" does not count.
TEST(Reference, AgreesWithOwnIdentifierCharacters) {
  bool ident[256] = {};
  for (int c = 0; c < 256; ++c)
    ident[c] = (c >= 'a' && c <= 'w') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '(';
  std::mt19937 rng(kSeed + 2);
  int failures = 0;
  for (int i = 0; i < kNestedPatterns && failures < 10; ++i) {
    const std::string re = nested_pattern(rng);
    const std::optional<Pattern> p = convexp(re.c_str());
    for (int k = 0; k < kLinesPerPattern; ++k) {
      std::string line = nested_line(rng);
      for (char& c : line)
        if (c == 'y' && rng() % 2 == 0) c = '-';
      const int from = static_cast<int>(rng() % (line.size() + 1));
      const bool esc = rng() % 2 == 0;
      for (std::uint64_t memo : {std::uint64_t{0}, kMemoAfterSteps}) {
        const Outcome got = by_expmatch(&*p, line, from, esc, false, memo, ident);
        const Outcome want = by_reference(re.c_str(), line, from, esc, false, ident);
        if (!(got == want)) {
          ++failures;
          ADD_FAILURE() << "pattern «" << re << "» line «" << line << "» from " << from << " esc "
                        << esc << " memo_after " << memo << "\n  expmatch:  " << show(got)
                        << "\n  reference: " << show(want);
        }
      }
    }
  }
}

TEST(Reference, AgreesOnLongPatterns) {
  std::string words = "(";
  for (int i = 0; i < 40; ++i) words += (i ? "|k" : "k") + std::to_string(i * 7);
  words += ")";
  const std::string long_lit(200, 'q');
  const std::vector<std::string> patterns = {"\\d" + words + "\\d", "\\p\\d" + words,
                                             long_lit + "|x", "(" + long_lit + ")?x"};
  const std::vector<std::string> lines = {" k7 ",         "k273\n", "f k14 k21",
                                          "abc k70x",     "k2",     " k280 ",
                                          long_lit + "x", "x",      "q" + long_lit};
  for (const std::string& re : patterns) {
    const std::optional<Pattern> p = convexp(re.c_str());
    for (const std::string& line : lines) {
      for (bool oc : {false, true}) {
        EXPECT_EQ(by_expmatch(&*p, line, 0, false, oc),
                  by_reference(re.c_str(), line, 0, false, oc))
            << re << " / " << line;
      }
    }
  }
}

}  // namespace
}  // namespace srcfmt::re
