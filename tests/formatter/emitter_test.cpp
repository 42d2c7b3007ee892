// emitter_test.cpp - tests for the text emitter (emitter.cpp): the
// translation table, tab-stop marks, keyword marks and column counting.
#include <gtest/gtest.h>

#include <string>

#include "emitter.h"
#include "scanner.h"
#include "settings.h"
#include "setup.h"
#include "test_support.h"

namespace srcfmt::fmt {
namespace {

using testing::Capture;
using testing::keywords;

std::string put_string(const std::string& s) {
  Capture cap;
  putstr(cap.out(), s.c_str());
  return cap.text();
}

// Writes the whole of `line` with putKcp, as one stretch.
std::string put_line(const std::string& line, const LanguageDef& lang, int tab = 8,
                     bool nix = false, int nokeyw = 0) {
  Capture cap;
  Settings set;
  set.tabwidth = static_cast<int16_t>(tab);
  set.nokeyw = static_cast<int16_t>(nokeyw);
  ScanState st;
  Job job{cap.out(), set, lang, st};
  job.mc.start = line.c_str();
  if (!line.empty()) putKcp(job, line.c_str(), line.c_str() + line.size() - 1, nix);
  return cap.text();
}

TEST(Emitter, TranslationTableCoversEveryCode) {
  // Characters that are written as other text; every other code 32-126 is
  // itself.  In putstr (titles and names) every control character has its
  // caret form, the tab, line feed and form feed too.
  const std::pair<int, const char*> special[] = {
      {0, ""},        {1, "\\^A"},   {8, "\\^H"},   {9, "\\^I"},  {10, "\\^J"},   {11, "\\^K"},
      {12, "\\^L"},   {13, "\\^M"},  {26, "\\^Z"},  {27, "\\^["}, {28, "\\^\\!"}, {29, "\\^]"},
      {30, "\\^\\^"}, {31, "\\^_"},  {'"', "\\\""}, {'#', "\\#"}, {'$', "\\$"},   {'%', "\\%"},
      {'&', "\\&"},   {'\'', "\\'"}, {'-', "\\-"},  {'/', "\\/"}, {'<', "\\<"},   {'>', "\\>"},
      {'\\', "\\!"},  {'^', "\\^"},  {'_', "\\_"},  {'{', "\\{"}, {'|', "\\|"},   {'}', "\\}"},
      {'~', "\\~"},   {127, "\\^?"}};
  std::string expected[128];
  for (int c = 1; c < 128; ++c) expected[c] = std::string(1, static_cast<char>(c));
  for (int c = 1; c < 32; ++c)
    expected[c] = std::string("\\^") + static_cast<char>(c + 64);
  for (auto [c, text] : special) expected[c] = text;
  for (int c = 1; c < 128; ++c) {
    EXPECT_EQ(put_string(std::string(1, static_cast<char>(c))), expected[c]) << "code " << c;
  }
  EXPECT_EQ(put_string("a_b\\c"), "a\\_b\\!c");
  // A text line keeps its line end and drops a form feed.
  LanguageDef none;
  EXPECT_EQ(put_line("a\fb\n", none), "ab}}\n");
  // A line feed in a title or a file name keeps the header whole.
  EXPECT_EQ(put_string("a\nb}\\end"), "a\\^Jb\\}\\!end");
}

TEST(Emitter, WellFormedUtf8PassesAndOtherHighBytesAreMarked) {
  LanguageDef none;
  // Every byte of 128 or above alone, and all of them in a row, is no
  // well-formed UTF-8.
  std::string all, marked;
  for (int c = 128; c < 256; ++c) {
    all += static_cast<char>(c);
    char mark[16];
    std::snprintf(mark, sizeof mark, "\\Byte{%02X}", c);
    marked += mark;
  }
  EXPECT_EQ(put_string(all), marked);
  EXPECT_EQ(put_line(all, none), marked);
  struct Case {
    const char* text;
    const char* out;
  } cases[] = {
      {"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
       "\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      // overlong forms of "%", "\\" and "{", in two, three and four bytes
      {"\xC0\xA5\xC1\x9C\xE0\x81\xBB",
       "\\Byte{C0}\\Byte{A5}\\Byte{C1}\\Byte{9C}\\Byte{E0}\\Byte{81}\\Byte{BB}"},
      {"\xF0\x80\x80\xA5", "\\Byte{F0}\\Byte{80}\\Byte{80}\\Byte{A5}"},
      // a surrogate, a code point above U+10FFFF, a stray continuation byte
      // before an escape, a cut sequence before a brace
      {"\xED\xA0\x80", "\\Byte{ED}\\Byte{A0}\\Byte{80}"},
      {"\xF4\x90\x80\x80", "\\Byte{F4}\\Byte{90}\\Byte{80}\\Byte{80}"},
      {"\x80\\x", "\\Byte{80}\\!x"},
      // after a run of three-byte characters: one cut at the end, an
      // overlong form and a surrogate
      {"\xE4\xB8\xAD\xEF\xBF\xBD\xE4\xB8", "\xE4\xB8\xAD\xEF\xBF\xBD\\Byte{E4}\\Byte{B8}"},
      {"\xE4\xB8\xAD\xE0\x80\xAF", "\xE4\xB8\xAD\\Byte{E0}\\Byte{80}\\Byte{AF}"},
      {"\xE4\xB8\xAD\xED\xA0\x80", "\xE4\xB8\xAD\\Byte{ED}\\Byte{A0}\\Byte{80}"},
      {"\xE2\x82}", "\\Byte{E2}\\Byte{82}\\}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(put_string(c.text), c.out) << c.text;
    EXPECT_EQ(put_line(c.text, none), c.out) << c.text;
  }
  // Long runs go through the block copy: UTF-8 across block and piece
  // edges stays whole, a stray byte anywhere is marked.
  std::string text, out;
  for (int i = 0; i < 700; ++i) {
    text += i % 97 == 5 ? "\xA9" : i % 3 ? "\xE4\xB8\xAD" : "ab";
    out += i % 97 == 5 ? "\\Byte{A9}" : i % 3 ? "\xE4\xB8\xAD" : "ab";
  }
  EXPECT_EQ(put_line(text, none), out);
  EXPECT_EQ(put_string(text), out);
}

TEST(Emitter, SequenceCutAtTheStretchEndIsMarked) {
  // The stretch ends inside the three-byte sequence: its bytes are marked,
  // and so are the ones the next stretch starts with.
  Capture cap;
  Settings set;
  LanguageDef none;
  ScanState st;
  Job job{cap.out(), set, none, st};
  const std::string line =
      "a\xE4\xB8\xAD"
      "b";
  job.mc.start = line.c_str();
  putKcp(job, line.c_str(), line.c_str() + 2, false);
  putKcp(job, line.c_str() + 3, line.c_str() + 4, false);
  EXPECT_EQ(cap.text(), "a\\Byte{E4}\\Byte{B8}\\Byte{AD}b");
}

TEST(Emitter, NullTextWritesNothing) {
  Capture cap;
  putstr(cap.out(), nullptr);
  EXPECT_EQ(cap.text(), "");
}

TEST(Emitter, TabRunsBecomeOneMark) {
  LanguageDef none;
  struct Case {
    const char* line;
    int tab;
    const char* out;
  } cases[] = {
      {"a\tb", 8, "a}\\Tab{8}{b"},
      {"\t\tx", 8, "}\\Tab{16}{x"},
      {"\x01\tx", 8, "\\^A}\\Tab{8}{x"},
      {"\f\tx", 8, "}\\Tab{8}{x"},           // a form feed writes nothing, counts two
      {"abcdefg\tx", 8, "abcdefg}\\Tab{8}{x"},
      {"abcdefgh\tx", 8, "abcdefgh}\\Tab{16}{x"},
      {"ab\tc\td", 4, "ab}\\Tab{4}{c}\\Tab{8}{d"},
      {"\t", 1, "}\\Tab{1}{"},
      {"x\t\t", 64, "x}\\Tab{128}{"},
  };
  for (const Case& c : cases) EXPECT_EQ(put_line(c.line, none, c.tab), c.out) << c.line;
}

TEST(Emitter, TabStopsAfterUtf8AndStrayHighBytes) {
  LanguageDef none;
  struct Case {
    const char* line;
    const char* out;
  } cases[] = {
      // four two-byte letters are four columns, so the tab goes to 8
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\tx", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9}\\Tab{8}{x"},
      // three- and four-byte sequences are one column each: 7 columns, tab to 8
      {"\xE2\x82\xAC\xF0\x9F\x98\x80"
       "abcde\tx",
       "\xE2\x82\xAC\xF0\x9F\x98\x80"
       "abcde}\\Tab{8}{x"},
      // stray bytes count two: four of them are 8 columns, tab to 16
      {"\xFF\xFF\xFF\xFF\tx", "\\Byte{FF}\\Byte{FF}\\Byte{FF}\\Byte{FF}}\\Tab{16}{x"},
      // a cut sequence is two stray bytes (4 columns) plus 4 letters: tab to 16
      {"\xE2\x82"
       "abcd\tx",
       "\\Byte{E2}\\Byte{82}abcd}\\Tab{16}{x"},
      // an overlong form and a surrogate are not well formed: 2+2 and 2+2+2
      {"\xC0\xAF\tx", "\\Byte{C0}\\Byte{AF}}\\Tab{8}{x"},
      {"\xED\xA0\x80"
       "ab\tx",
       "\\Byte{ED}\\Byte{A0}\\Byte{80}ab}\\Tab{16}{x"},
  };
  for (const Case& c : cases) EXPECT_EQ(put_line(c.line, none), c.out) << c.line;
}

TEST(Emitter, WidthCountsColumns) {
  struct Case {
    const char* text;
    int tab;
    int cols;
  } cases[] = {
      {"", 8, 0},         {"abc", 8, 3},       {"\t", 8, 8},      {"a\t", 8, 8},
      {"\x01", 8, 2},     {"\x7f", 8, 1},      {"\xC3\xA9", 8, 1}, {"\xC3", 8, 2},
      {"ab\tc\t", 3, 6},  {"\xF4\x90\x80\x80", 8, 8},
  };
  for (const Case& c : cases) {
    const char* s = c.text;
    EXPECT_EQ(width(static_cast<int16_t>(c.tab), s, s + std::strlen(s)), c.cols) << c.text;
  }
}

TEST(Emitter, KeywordsMarkWholeIdentifiers) {
  LanguageDef lang = keywords("if int #define return");
  struct Case {
    const char* line;
    const char* out;
  } cases[] = {
      {"if(x)", "\\K{if}(x)"},
      {"xif if_a", "xif if\\_a"},
      {"int x", "\\K{int} x"},
      {"integer", "integer"},
      {"#define X", "\\K{\\#define} X"},
      {"a#define", "a\\#define"},
      {"(int)", "(\\K{int})"},
      {"1if", "1if"},
  };
  for (const Case& c : cases) EXPECT_EQ(put_line(c.line, lang), c.out) << c.line;

  LanguageDef define = keywords("define");
  EXPECT_EQ(put_line("a#define", define), "a\\#\\K{define}");
}

TEST(Emitter, KeywordMarkingSwitchedOff) {
  LanguageDef lang = keywords("int");
  EXPECT_EQ(put_line("int x", lang, 8, /*nix=*/true), "int x");
  EXPECT_EQ(put_line("int x", lang, 8, false, /*nokeyw=*/1), "int x");
}

TEST(Emitter, KeywordFollowedByNonIdentifierCharacter) {
  // A keyword "end." matches the identifier "end": the source text is written.
  LanguageDef lang = keywords("end.");
  EXPECT_EQ(put_line("end;", lang), "\\K{end};");
  EXPECT_EQ(iskw(lang, "end"), 3);
  EXPECT_EQ(iskw(lang, "ends"), 0);
}

TEST(Emitter, CaseIgnoringKeywords) {
  LanguageDef lang = keywords("begin end", /*onecase=*/true);
  EXPECT_EQ(put_line("BEGIN x End", lang), "\\K{BEGIN} x \\K{End}");
  LanguageDef exact = keywords("begin end");
  EXPECT_EQ(put_line("BEGIN x end", exact), "BEGIN x \\K{end}");
}

TEST(Emitter, KeywordReachingPastTheStretchIsUnmarked) {
  LanguageDef lang = keywords("done if");
  Capture cap;
  Settings set;
  ScanState st;
  Job job{cap.out(), set, lang, st};
  const char* line = "done xif";
  job.mc.start = line;
  putKcp(job, line, line + 1, false);      // "do" of "done"
  putKcp(job, line + 2, line + 3, false);  // "ne": inside an identifier
  putKcp(job, line + 6, line + 7, false);  // "if" after "x", written earlier
  EXPECT_EQ(cap.text(), "doneif");
}

TEST(Emitter, EmptyStretchWritesNothing) {
  LanguageDef none;
  Capture cap;
  Settings set;
  ScanState st;
  Job job{cap.out(), set, none, st};
  const char* line = "abc";
  job.mc.start = line;
  putKcp(job, line + 2, line + 1, false);
  EXPECT_EQ(cap.text(), "");
}

}  // namespace
}  // namespace srcfmt::fmt
