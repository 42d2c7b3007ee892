// compile_test.cpp - tests of the pattern compiler (src/regexp/compile.cpp)
// and of the views of its output (src/regexp/listing.cpp): byte layouts,
// listings, long patterns and the odd texts a database may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_check.h"
#include "pattern_listing.h"
#include "regexp.h"

namespace srcfmt::re {
namespace {

using testing::check_layout;
using Bytes = std::vector<unsigned char>;

Pattern compile(const std::string& text) {
  std::optional<Pattern> p = convexp(text.c_str());
  EXPECT_TRUE(p.has_value()) << text;
  return p ? *p : Pattern{};
}

Bytes bytes_of(const std::string& text) {
  Bytes b;
  EXPECT_TRUE(compact_bytes(compile(text), b)) << text;
  return b;
}

TEST(Convexp, EmptyOrAbsentTextGivesNoPattern) {
  EXPECT_FALSE(convexp(nullptr).has_value());
  EXPECT_FALSE(convexp("").has_value());
}

TEST(Convexp, ByteLayouts) {
  struct Case {
    const char* text;  // pattern text
    Bytes want;        // its compact byte form
  };
  const Case cases[] = {
      {"/*", {5, 'a', 2, 2, '/', '*', 0}},
      {"\\e\"", {5, 'a', 4, 'e', 2, 1, '"', 0}},
      {"a|b", {5, 'a', 0x0A, 1, 'a', 0x10, '|', 6, 2, 1, 'b', 0}},
      {"(x)?", {5, 'a', 0x11, '(', 8, 2, 1, 'x', 4, ')', 0}},
      {"(ab", {5, 'a', 0x10, '(', 7, 2, 2, 'a', 'b', 0}},
      // "?" marks the whole run, and later characters join it.
      {"ab?c", {5, 'a', 3, 3, 'a', 'b', 'c', 0}},
      {"a(b)?", {5, 'a', 2, 1, 'a', 0x11, '(', 8, 2, 1, 'b', 4, ')', 0}},
      // Where a right side ends.
      {"x|y\\d", {5, 'a', 0x0A, 1, 'x', 0x10, '|', 6, 2, 1, 'y', 4, 'd', 0}},
      {"x|\\dy", {5, 'a', 0x0A, 1, 'x', 0x10, '|', 8, 4, 'd', 2, 1, 'y', 0}},
      {"a|(b)", {5, 'a', 0x0A, 1, 'a', 0x10, '|', 11, 0x10, '(', 8, 2, 1, 'b', 4, ')', 0}},
      {"(a|b)c",
       {5, 'a', 0x10, '(', 14, 0x0A, 1, 'a', 0x10, '|', 6, 2, 1, 'b', 4, ')', 2, 1, 'c', 0}},
      {"y\\a|x", {5, 'a', 2, 1, 'y', 0x0C, 'a', 0x10, '|', 6, 2, 1, 'x', 0}},
      // Every "|" of one alternation leads past all of it.
      {"a|b|c", {5, 'a', 0x0A, 1, 'a', 0x10, '|', 12, 0x0A, 1, 'b', 0x10, '|', 6, 2, 1, 'c', 0}},
      // Specials and escaped characters.
      {"^$", {5, 'a', 4, '^', 4, '$', 0}},
      {"\\p\\d", {5, 'a', 4, 'p', 4, 'd', 0}},
      {"\\^\\(\\\\", {5, 'a', 2, 3, '^', '(', '\\', 0}},
      // Odd texts.
      {"a\\", {5, 'a', 2, 2, 'a', '\\', 0}},  // trailing backslash: itself
      {"\\", {5, 'a', 2, 1, '\\', 0}},
      {"ab)cd", {5, 'a', 2, 2, 'a', 'b', 4, ')', 0}},  // the rest is ignored
      {")", {5, 'a', 4, ')', 0}},
      {"(", {5, 'a', 0x10, '(', 3, 0}},
      {"((a", {5, 'a', 0x10, '(', 9, 0x10, '(', 6, 2, 1, 'a', 0}},
      {"(a|b", {5, 'a', 0x10, '(', 12, 0x0A, 1, 'a', 0x10, '|', 6, 2, 1, 'b', 0}},
      {"|x", {5, 'a', 0x10, '|', 6, 2, 1, 'x', 0}},  // nothing gets HASALT
      {"|", {5, 'a', 0x10, '|', 3, 0}},
      {"a|?b", {5, 'a', 0x0A, 1, 'a', 0x11, '|', 6, 2, 1, 'b', 0}},  // kind of "(x)?"
      {"?", {5, 'a', 0}},
      {"?a", {5, 'a', 2, 1, 'a', 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(bytes_of(c.text), c.want) << c.text;
}

// Two "|" in a row compile as one; a chain with a stale offset could loop.
TEST(Convexp, RepeatedBarsCompileAsOne) {
  EXPECT_EQ(bytes_of("a||b"), bytes_of("a|b"));
  EXPECT_EQ(bytes_of("a|||b|c"), bytes_of("a|b|c"));
  EXPECT_EQ(bytes_of("||"), bytes_of("|"));
  EXPECT_EQ(bytes_of("a|?|b"), bytes_of("a|?b"));
  EXPECT_EQ(bytes_of("(a||b)c"), bytes_of("(a|b)c"));
}

TEST(Convexp, Listings) {
  EXPECT_EQ(dump(compile("a|b")),
            "0: special a optional\n"
            "2: literal 1 \"a\" hasalt\n"
            "5: alt ->11\n"
            "8: literal 1 \"b\"\n"
            "11: end\n");
  EXPECT_EQ(dump(compile("(x)?")),
            "0: special a optional\n"
            "2: group ->10 optional\n"
            "5: literal 1 \"x\"\n"
            "8: special )\n"
            "10: end\n");
  EXPECT_EQ(dump(compile("\\p?\\d|\\e\"\t\\\\")),
            "0: special a optional\n"
            "2: special p optional\n"
            "4: special d hasalt\n"
            "6: alt ->16\n"
            "9: special e\n"
            "11: literal 3 \"\\\"\\t\\\\\"\n"
            "16: end\n");
}

TEST(Convexp, ByteFormHasItsLimits) {
  Bytes b;
  Pattern p = compile(std::string(127, 'x'));
  ASSERT_TRUE(compact_bytes(p, b));
  EXPECT_EQ(b[3], 127);
  EXPECT_FALSE(compact_bytes(compile(std::string(128, 'x')), b));
  EXPECT_TRUE(b.empty());
  // A group whose offset would pass 127.
  EXPECT_FALSE(compact_bytes(compile("(" + std::string(130, 'x') + ")"), b));
}

TEST(Convexp, LongLiteralKeepsItsCount) {
  std::string lit;
  for (int i = 0; i < 200; ++i) lit += static_cast<char>('a' + i % 26);
  const Pattern p = compile(lit);
  ASSERT_EQ(p.code.size(), 2u + 2u + 200u + 1u);
  EXPECT_EQ(p.code[2], static_cast<int32_t>(LITERAL));
  EXPECT_EQ(p.code[3], 200);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(p.code[4 + i], lit[i]);
  EXPECT_EQ(p.code.back(), 0);
}

// Every "|" of a 40-word alternation leads to the group's ")", far beyond 127.
TEST(Convexp, LongAlternationLeadsPastItself) {
  std::string text = "\\d(";
  for (int i = 0; i < 40; ++i) text += (i ? "|word" : "word") + std::to_string(i);
  text += ")\\d";
  const Pattern p = compile(text);
  ASSERT_EQ(check_layout(p), "");
  const auto& code = p.code;
  const size_t group = 4;
  ASSERT_EQ(code[group], static_cast<int32_t>(OPERATOR));
  const size_t close = group + static_cast<size_t>(code[group + 2]) - 2;
  ASSERT_EQ(code[close], static_cast<int32_t>(SPECIAL));
  ASSERT_EQ(code[close + 1], ')');
  EXPECT_GT(close - group, 127u);
  int bars = 0;
  for (size_t i = group + 3; i < close;) {
    if ((code[i] & LITERAL) != 0) {
      EXPECT_EQ(code[i] & HASALT, bars < 39 ? HASALT : 0u) << "run at " << i;
      i += 2 + static_cast<size_t>(code[i + 1]);
    } else {
      EXPECT_EQ(code[i + 1], '|');
      EXPECT_EQ(i + static_cast<size_t>(code[i + 2]), close) << "bar at " << i;
      ++bars;
      i += 3;
    }
  }
  EXPECT_EQ(bars, 39);
}

// Texts a database entry might hold by mistake: all compile to sound lists.
TEST(Convexp, OddTextsCompileSoundly) {
  const char* texts[] = {"|",      "||",    "|||",  "a||",       "||a",         "(|)",    "(||)",
                         "()",     ")(",    "((",   "))",        "??",          "|?",     "?|",
                         "\\\\\\", "(\\",   "a|)",  "(a|",       "|)|(",        "\\a|",   "\\p|?",
                         "(a|b|",  "a|(|b", "$|^|", "(((a|b)|c", "x|\\d|\\e|y", "a?|?|b?"};
  for (const char* t : texts) EXPECT_EQ(check_layout(compile(t)), "") << t;
  const std::string deep = std::string(5000, '(') + "a|b" + std::string(5000, ')');
  EXPECT_EQ(check_layout(compile(deep)), "");
  EXPECT_EQ(check_layout(compile(std::string(5000, '('))), "");
}

}  // namespace
}  // namespace srcfmt::re
