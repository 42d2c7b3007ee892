// kinds_test.cpp - tests for the optional database fields: more comment and
// string kinds (c1..c9 / C1..C9, s1..s9 / S1..S9), identifier characters
// ("id") and characters no keyword follows ("nk"), from the setup through the
// line scanner and the emitter.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "emitter.h"
#include "scanner.h"
#include "settings.h"
#include "setup.h"
#include "test_support.h"

namespace srcfmt::fmt {
namespace {

using testing::Capture;

// Loads the first entry of `entry` (one database line) under the name "x".
LanguageDef load(const std::string& entry, Settings& set) {
  const std::string path = ::testing::TempDir() + "kinds_test_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::ofstream(path, std::ios::binary) << entry << "\n";
  set.language = "x";
  set.defsfile = path;
  LanguageDef lang;
  EXPECT_EQ(setup_language(set, lang, [](const char* msg) { ADD_FAILURE() << msg; }),
            SetupResult::ok);
  return lang;
}

// Formats `lines` (each without its line feed) as one input and returns the
// text written, one output line per input line.
std::string format(const LanguageDef& lang, const Settings& set,
                   const std::vector<std::string>& lines) {
  Capture cap;
  ScanState st;
  Job job{cap.out(), set, lang, st};
  job.mc.mode = lang.case_mode();
  job.mc.ident = lang.ident_table();
  reset_scan(st, job.mc);
  for (const std::string& l : lines) {
    std::string text = l + "\n";
    putScp(job, text.c_str());
  }
  std::string out = cap.text();
  // One line per input line: drop the line feeds' "}}".
  std::string flat;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 3, "}}\n") == 0) {
      flat += '\n';
      i += 2;
    } else {
      flat += out[i];
    }
  }
  return flat;
}

std::string format(const std::string& entry, const std::vector<std::string>& lines) {
  Settings set;
  const LanguageDef lang = load(entry, set);
  return format(lang, set, lines);
}

TEST(Kinds, SetupReadsKindsInTheirOrder) {
  // Comment kinds come first, then string kinds, each by digit, whatever the
  // order of the fields; a kind needs its start; an end may be absent.
  Settings set;
  LanguageDef lang = load("x:kw=a:s2=b:S2=c:c9=d:s1=e:C7=f:c3=g:C3=h:S5=i:", set);
  ASSERT_EQ(lang.l_extra.size(), 4u);
  const bool comment[] = {true, true, false, false};
  const bool has_end[] = {true, false, false, true};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lang.l_extra[i].comment, comment[i]) << i;
    EXPECT_EQ(lang.l_extra[i].end.has_value(), has_end[i]) << i;
  }
  EXPECT_FALSE(lang.l_words);
  EXPECT_EQ(lang.ident_table(), nullptr);
}

TEST(Kinds, SetupReadsCharacterFields) {
  Settings set;
  // A value ending in "\\:" would hide the next field: the colon goes first.
  LanguageDef lang = load("x:kw=a:id=\\:-?:nk=\\\\.:", set);
  EXPECT_TRUE(lang.l_words);
  ASSERT_NE(lang.ident_table(), nullptr);
  for (unsigned char c : {'-', '?', ':', 'a', 'Z', '0', '_'}) EXPECT_TRUE(lang.l_ident[c]) << c;
  for (unsigned char c : {'.', '!', ' ', '\\'}) EXPECT_FALSE(lang.l_ident[c]) << c;
  for (unsigned char c : {'.', '\\'}) EXPECT_TRUE(lang.l_nokwafter[c]) << c;
  EXPECT_FALSE(lang.l_nokwafter['-']);
  // nk alone leaves the identifier characters as they are.
  LanguageDef nk = load("x:kw=a:nk=.:", set);
  EXPECT_TRUE(nk.l_words);
  EXPECT_EQ(nk.ident_table(), nullptr);
}

TEST(Kinds, MarksAndSamePositionOrder) {
  const std::string entry =
      "x:kw=if proc:cb=#:ce=$:sb=\":se=\\e\":bb={:be=}:pb=^proc\\d\\p:"
      "s1=\"\"\":S1=\"\"\":c1=<!--:C1=-->:s3=R\\(:S3=\\)R:s2={{:S2=}}:c2=%%:S4=x:";
  struct Case {
    std::vector<std::string> in;
    const char* out;
  } cases[] = {
      // s1 wins over sb where both start; its own end only.
      {{"x = \"\"\"a \"q\" b\"\"\" + \"c\""},
       "x = \\S{}\\\"\\\"\\\"a \\\"q\\\" b\\\"\\\"\\\"\\SE{} + \\S{}\\\"c\\\"\\SE{}\n"},
      // An extra comment kind across lines, no keyword marks inside, and a
      // line that starts inside it is not tried for a procedure.
      {{"<!-- if", "proc p -->if"}, "\\C{}\\<!\\-\\- if\nproc p \\-\\-\\>\\CE{}\\K{if}\n"},
      // A block delimiter still wins where an extra kind starts.
      {{"{{ if }}"}, "\\{\\{ \\K{if} \\}\\}\n"},
      // An extra string kind is ended by its end, not by the string end.
      {{"R(a \" if)R if"}, "\\S{}R(a \\\" if)R\\SE{} \\K{if}\n"},
      // A kind without an end runs to the end of the input; an end without
      // a start (S4) does nothing.
      {{"if %% if", "x if"}, "\\K{if} \\C{}\\%\\% if\nx if\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(entry, c.in), c.out) << c.in[0];
}

TEST(Kinds, EndBuiltFromTheCapturedName) {
  // A here-document: the end holds \p, which stands for the name the start
  // captured, taken literally (letters such as d, a, e, p included).
  const std::string entry = "x:kw=if:s1=<<\\p(\\d|;):S1=^\\p$:";
  EXPECT_EQ(format(entry, {"cat <<End;", "Endx if", "End", "if"}),
            "cat \\S{}\\<\\<End;\nEndx if\nEnd\n\\SE{}\\K{if}\n");
  EXPECT_EQ(format(entry, {"x <<pad", "d", "pad", "if"}),
            "x \\S{}\\<\\<pad\nd\npad\n\\SE{}\\K{if}\n");
}

TEST(Kinds, IdentifierCharacters) {
  const std::string entry =
      "x:kw=if set! define define-syntax #if:id=-!?:pb=\\(define\\d(\\()?\\p\\d:";
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"(define (call-with-x a) (set! b))",
       "\\Proc{call\\-with\\-x}(\\K{define} (call\\-with\\-x a) (\\K{set!} b))\n"},
      {"(define-syntax x-if if-x if? if)", "(\\K{define\\-syntax} x\\-if if\\-x if? \\K{if})\n"},
      {"#if x#if", "\\K{\\#if} x\\#\\K{if}\n"},  // "#" is no identifier character
      {"\tif\t\tif", "}\\Tab{8}{\\K{if}}\\Tab{24}{\\K{if}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(entry, {c.in}), c.out) << c.in;
}

TEST(Kinds, ProcedureNamesTakeIdentifierCharacters) {
  // The name element's search and run shortcuts use the language's set too.
  EXPECT_EQ(format("x:kw=:id=-:pb=\\p\\(:", {"a call-with(x)"}),
            "\\Proc{call\\-with}a call\\-with(x)\n");
  EXPECT_EQ(format("x:kw=:pb=\\p\\(:", {"a call-with(x)"}), "\\Proc{with}a call\\-with(x)\n");
  EXPECT_EQ(format("x:kw=:id=-:pb=def\\d\\p;:", {"def a-b;"}), "\\Proc{a\\-b}def a\\-b;\n");
}

TEST(Kinds, NoKeywordAfterCharacters) {
  const std::string entry = "x:kw=if set get:nk=\\:.:";
  EXPECT_EQ(format(entry, {"if res.set(a.get) x::if get"}),
            "\\K{if} res.set(a.get) x::if \\K{get}\n");
}

// The emitter's byte-by-byte walk (taken for entries with "id" or "nk") must
// write what its block walk writes when the two fields change nothing.
TEST(Kinds, ByteWalkAgreesWithBlockWalk) {
  const std::string kw = "x:kw=if in int do done # #define _x x_1:";
  Settings set;
  const LanguageDef bytes = load(kw + "nk=~:", set);
  const LanguageDef blocks = load(kw, set);
  const char alphabet[] = "ifntdoe#_x1 \t.-(";
  unsigned seed = 4711;
  for (int t = 0; t < 3000; ++t) {
    std::string line;
    const int len = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 40;
    for (int i = 0; i < len; ++i)
      line += alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % (sizeof alphabet - 1)];
    ASSERT_EQ(format(bytes, set, {line}), format(blocks, set, {line})) << line;
  }
}

}  // namespace
}  // namespace srcfmt::fmt
