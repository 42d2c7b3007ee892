// bound_test.cpp - the matcher's work bound (src/regexp/match.cpp): patterns
// with several "\a" or "\p" one after another, slow as written, take work
// that grows at most with the square of the line's length times the
// pattern's size, counted in matcher steps (MatchContext::steps), and report
// exactly what the matcher reports without remembering.
//
// Times are measured by tests/regexp/pathological_bench.cpp, not here.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "match_cases.h"
#include "regexp.h"
#include "slow_cases.h"

namespace srcfmt::re {
namespace {

using testing::by_expmatch;
using testing::kMany;
using testing::kNever;
using testing::kSlow;
using testing::line_of;
using testing::Many;
using testing::Outcome;
using testing::pattern_of;
using testing::show;
using testing::Slow;

// Steps one call takes, and what it reports.
struct Trial {
  std::uint64_t steps;  // ctx.steps after the call
  Outcome outcome;      // end, start slot, name, escape flag
};

Trial trial(const Pattern& p, const std::string& line, std::uint64_t memo_after) {
  MatchContext ctx;
  ctx.start = line.c_str();
  ctx.memo_after = memo_after;
  std::vector<char> name(line.size() + 1, '\0');
  const char* start = nullptr;
  const char* end = expmatch(ctx, line.c_str(), &p, &start, name.data());
  return {
      ctx.steps,
      {end ? static_cast<int>(end - line.c_str()) : testing::kNo,
       start ? static_cast<int>(start - line.c_str()) : testing::kNo, name.data(), ctx.escaped}};
}

// The issue's shape, and the others: lines of 100, 200 and 400 characters.
TEST(Bound, StepsGrowAtMostWithTheSquareOfTheLine) {
  for (const Slow& c : kSlow) {
    SCOPED_TRACE(std::string(c.pattern) + ": " + c.about);
    const std::optional<Pattern> p = convexp(c.pattern);
    const std::uint64_t size = p->code.size();
    std::vector<std::uint64_t> steps;
    for (const size_t length : {size_t{100}, size_t{200}, size_t{400}}) {
      const Trial r = trial(*p, line_of(c, length), kMemoAfterSteps);
      EXPECT_EQ(r.outcome.end, testing::kNo);
      EXPECT_LT(r.steps, length * length * size) << "line length " << length;
      steps.push_back(r.steps);
    }
    // Doubling the line at most quadruples the work (it about doubles).
    EXPECT_LE(steps[1], 4 * steps[0]);
    EXPECT_LE(steps[2], 4 * steps[1]);
  }
}

// Patterns with as many loops as an entry can hold, on lines up to the
// longest the scanner hands over: every state they reach has room, so the
// work still grows about in step with the line (it once grew without bound
// once the room ran out, from about 70 loops on a full line).
TEST(Bound, TheLongestPatternsOnFullLines) {
  for (const Many& c : kMany) {
    const std::string re = pattern_of(c);
    SCOPED_TRACE(re.substr(0, 40) + "...: " + c.about);
    ASSERT_LE(re.size(), 1023u);
    const std::optional<Pattern> p = convexp(re.c_str());
    const std::uint64_t size = p->code.size();
    std::vector<std::uint64_t> steps;
    for (const size_t length : {size_t{100}, size_t{200}, size_t{400}, size_t{511}}) {
      const std::string line = line_of(c.unit, length);
      const Trial r = trial(*p, line, kMemoAfterSteps);
      EXPECT_EQ(r.outcome, trial(*p, line, 0).outcome) << "line length " << length;
      EXPECT_EQ(r.outcome.end, testing::kNo);
      EXPECT_LT(r.steps, length * length * size) << "line length " << length;
      steps.push_back(r.steps);
    }
    for (size_t k = 1; k < steps.size(); ++k) EXPECT_LE(steps[k], 4 * steps[k - 1]);
  }
}

// Without remembering the same patterns take work that grows far faster
// (doubling the line multiplies it by more than a cube's 8): the bound above
// is the remembering's doing.  Short lines, so this stays quick; the results
// agree to the last detail.
TEST(Bound, WithoutRememberingTheWorkExplodes) {
  for (const Slow& c : kSlow) {
    SCOPED_TRACE(std::string(c.pattern) + ": " + c.about);
    const std::optional<Pattern> p = convexp(c.pattern);
    const std::string shorter = line_of(c, 8);
    const std::string longer = line_of(c, 16);
    const Trial slow8 = trial(*p, shorter, kNever);
    const Trial slow16 = trial(*p, longer, kNever);
    const Trial fast8 = trial(*p, shorter, 0);
    const Trial fast16 = trial(*p, longer, 0);
    EXPECT_EQ(fast8.outcome, slow8.outcome) << show(fast8.outcome);
    EXPECT_EQ(fast16.outcome, slow16.outcome) << show(fast16.outcome);
    EXPECT_GT(slow16.steps, 8 * slow8.steps);
    EXPECT_LE(fast16.steps, 4 * fast8.steps);
  }
}

// The issue's own case, on the longest line the scanner hands over; with a
// "z" at the end it still finds nothing, since the first "\a", not being
// optional, fails where the rest matches at once.
TEST(Bound, NineAnyTextsOnAFullLine) {
  const std::optional<Pattern> p = convexp("\\a\\a\\a\\a\\a\\a\\a\\a\\az");
  for (const std::string& line : {std::string(511, 'x'), std::string(510, 'x') + "z"}) {
    const Trial r = trial(*p, line, kMemoAfterSteps);
    EXPECT_EQ(r.outcome, trial(*p, line, 0).outcome);
    EXPECT_EQ(r.outcome.end, testing::kNo);
    EXPECT_EQ(r.outcome.start, testing::kNo);
    EXPECT_LT(r.steps, 511 * 511 * p->code.size());
  }
  const std::optional<Pattern> q = convexp("\\a?\\a?\\a?\\a?\\a?\\a?\\a?\\a?\\a?z");
  const Trial found = trial(*q, std::string(510, 'x') + "z", kMemoAfterSteps);
  EXPECT_EQ(found.outcome.end, 511);
  EXPECT_EQ(found.outcome.start, 0);
}

// Remembering and not remembering agree on generated patterns with several
// loops, on lines longer than the reference comparison can afford.
TEST(Bound, RememberingChangesNoResultOnLongerLines) {
  const std::vector<std::string> parts = {"\\a", "\\a?", "\\p",      "\\p?",  "\\e",  "\\d",
                                          "x",   "\\(",  "(\\p\\()", "(x|y)", "\\\\", "z|"};
  const std::string chars = "xxyy_\\\\( \t";
  std::mt19937 rng(7u);
  for (int i = 0; i < 400; ++i) {
    std::string re;
    for (int n = 0; n < 5; ++n) re += parts[rng() % parts.size()];
    const std::optional<Pattern> p = convexp(re.c_str());
    for (int k = 0; k < 4; ++k) {
      std::string line;
      for (int n = 0; n < 40; ++n) line += chars[rng() % chars.size()];
      const bool esc = rng() % 2 == 0;
      const Outcome slow = by_expmatch(&*p, line, 0, esc, false, kNever);
      const Outcome fast = by_expmatch(&*p, line, 0, esc, false, 0);
      ASSERT_EQ(fast, slow) << "pattern «" << re << "» line «" << line << "» esc " << esc
                            << "\n  remembering: " << show(fast)
                            << "\n  as written:  " << show(slow);
    }
  }
}

// Texts longer than a remembered row (a row holds a line's 512 positions;
// beyond it later positions take earlier ones' places): still the same
// results.  Two loops per pattern, so the walk as written stays affordable.
TEST(Bound, TextsLongerThanALineGiveTheSameResults) {
  const std::vector<std::string> loops = {"\\a", "\\a?", "\\p", "\\p?"};
  const std::vector<std::string> others = {"x", "\\e", "\\d", "\\(", "(\\p\\()", "(x|y)", "$"};
  const std::string chars = "qqqqqqqqxy_\\( ";
  std::mt19937 rng(11u);
  for (int i = 0; i < 60; ++i) {
    std::string re = others[rng() % others.size()];
    for (int n = 0; n < 2; ++n) re += loops[rng() % loops.size()] + others[rng() % others.size()];
    const std::optional<Pattern> p = convexp(re.c_str());
    std::string text;
    for (int n = 0; n < 1500; ++n) text += chars[rng() % chars.size()];
    const int from = static_cast<int>(rng() % 600);
    const bool esc = rng() % 2 == 0;
    const Outcome slow = by_expmatch(&*p, text, from, esc, false, kNever);
    const Outcome fast = by_expmatch(&*p, text, from, esc, false, 0);
    ASSERT_EQ(fast, slow) << "pattern «" << re << "» from " << from << " esc " << esc
                          << "\n  remembering: " << show(fast) << "\n  as written:  " << show(slow);
  }
}

}  // namespace
}  // namespace srcfmt::re
