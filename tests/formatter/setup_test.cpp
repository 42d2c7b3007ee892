// setup_test.cpp - tests for the language setup (setup.cpp): keyword table,
// pattern capabilities, flags, and the two failure results.
#include "setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "emitter.h"
#include "scanner.h"
#include "settings.h"
#include "test_support.h"

namespace srcfmt::fmt {
namespace {

std::vector<std::string> messages;
void record(const char* msg) {
  messages.emplace_back(msg);
}

// Writes `text` as a database file of the running test and returns its path
// (tests may run in parallel processes, so every test has its own file).
std::string database(const std::string& text) {
  std::string path = ::testing::TempDir() + "setup_test_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

SetupResult load(const std::string& db, const char* language, Settings& set, LanguageDef& lang) {
  messages.clear();
  set.language = language;
  set.defsfile = db;
  return setup_language(set, lang, record);
}

std::vector<std::string> keyword_list(const LanguageDef& lang) {
  return {lang.l_keywds.begin(), lang.l_keywds.end()};
}

TEST(Setup, KeywordsAreSplitAtBlanksAndTabs) {
  Settings set;
  LanguageDef lang;
  ASSERT_EQ(load(database("x:kw=  if\tthen  else:\n"), "x", set, lang), SetupResult::ok);
  EXPECT_EQ(keyword_list(lang), (std::vector<std::string>{"if", "then", "else"}));
  EXPECT_EQ(set.nokeyw, 0);
}

TEST(Setup, ManyKeywordsAreAllKept) {
  // 300 two-letter keywords fit one entry; none is dropped.
  std::string kw;
  for (int i = 0; i < 300; ++i) {
    if (i) kw += ' ';
    kw += static_cast<char>('a' + i / 26);
    kw += static_cast<char>('a' + i % 26);
  }
  Settings set;
  LanguageDef lang;
  ASSERT_EQ(load(database("x:kw=" + kw + ":\n"), "x", set, lang), SetupResult::ok);
  ASSERT_EQ(lang.l_keywds.size(), 300u);
  EXPECT_STREQ(lang.l_keywds[299], "ln");
  EXPECT_EQ(iskw(lang, "ln+"), 2);
}

TEST(Setup, AbsentKeywordListSwitchesMarkingOffForGood) {
  std::string db = database("x:cb=#:\ny:kw=if:\n");
  Settings set;
  LanguageDef lang;
  ASSERT_EQ(load(db, "x", set, lang), SetupResult::ok);
  EXPECT_EQ(set.nokeyw, 1);
  ASSERT_EQ(load(db, "y", set, lang), SetupResult::ok);
  EXPECT_EQ(set.nokeyw, 1);  // a later entry with keywords does not clear it
}

TEST(Setup, PatternsAndFlags) {
  Settings set;
  LanguageDef lang;
  ASSERT_EQ(load(database("x:kw=a:cb=/*:ce=:ab@:oc:tl:\n"), "x", set, lang), SetupResult::ok);
  EXPECT_TRUE(lang.l_combeg.has_value());
  EXPECT_FALSE(lang.l_comend.has_value());  // empty value: no pattern
  EXPECT_FALSE(lang.l_acmbeg.has_value());  // cancelled
  EXPECT_FALSE(lang.l_strbeg.has_value());  // absent
  EXPECT_TRUE(lang.l_onecase);
  EXPECT_TRUE(lang.l_toplex);
  EXPECT_EQ(lang.case_mode(), re::CaseMode::fold);
}

TEST(Setup, OwnCancelledFlagBeatsInheritedOne) {
  Settings set;
  LanguageDef lang;
  ASSERT_EQ(load(database("x:oc@:tc=y:\ny:kw=a:oc:\n"), "x", set, lang), SetupResult::ok);
  EXPECT_FALSE(lang.l_onecase);
  EXPECT_EQ(lang.case_mode(), re::CaseMode::exact);
}

TEST(Setup, LongPatternValueCompiles) {
  // A 900-character block pattern: more than a line, still one entry.
  std::string words;
  for (int i = 0; i < 100; ++i)
    words += (i ? "|" : "") + std::string("w") + std::to_string(1000 + i);
  Settings set;
  LanguageDef lang;
  ASSERT_EQ(load(database("x:kw=a:bb=(" + words + "):\n"), "x", set, lang), SetupResult::ok);
  ASSERT_TRUE(lang.l_blkbeg.has_value());
  re::MatchContext mc;
  const char* line = "x w1099 y";
  mc.start = line;
  const char* b = nullptr;
  const char* e = re::expmatch(mc, line, &*lang.l_blkbeg, &b, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(b - line, 2);
  EXPECT_EQ(e - line, 7);
}

TEST(Setup, FailuresReportAndReturn) {
  Settings set;
  LanguageDef lang;
  EXPECT_EQ(load(database("x:kw=a:\n"), "cobol", set, lang), SetupResult::no_entry);
  EXPECT_EQ(messages, (std::vector<std::string>{"no entry for language cobol\n"}));
  EXPECT_EQ(load("/nonexistent/defs", "x", set, lang), SetupResult::no_database);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"cannot find srcfmtdefs file /nonexistent/defs\n"}));
}

}  // namespace
}  // namespace srcfmt::fmt

namespace srcfmt::fmt {
namespace {

// The keyword index built by the setup must give what a walk of the whole
// table gives, for every identifier, in exact and case-ignoring languages.
TEST(Setup, KeywordIndexAgreesWithTableWalk) {
  const std::string kw = "if IF If in int integer # #define #def end. do done _x x_1 a b";
  for (bool onecase : {false, true}) {
    Settings set;
    LanguageDef indexed;
    std::string entry = "x:kw=" + kw + (onecase ? ":oc:\n" : ":\n");
    ASSERT_EQ(load(database(entry), "x", set, indexed), SetupResult::ok);
    const char alphabet[] = "ifntegrdoI#_x1ab.";
    unsigned seed = 12345;
    for (int t = 0; t < 20000; ++t) {
      char text[12];
      int len = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 10;
      for (int i = 0; i < len; ++i)
        text[i] = alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % (sizeof alphabet - 1)];
      text[len] = '\0';
      ASSERT_EQ(iskw(indexed, text), testing::iskw_by_table(indexed, text))
          << text << " onecase " << onecase;
    }
  }
}

// Keys of kLongKey characters or more share one length bit and are compared
// whole; a key just shorter is not one of them.
TEST(Setup, KeywordIndexAgreesWithTableWalkOnLongKeys) {
  const std::string k63(63, 'k'), k64(64, 'k'), k70 = std::string(69, 'k') + 'z';
  for (bool onecase : {false, true}) {
    Settings set;
    LanguageDef lang;
    const std::string entry = "x:kw=" + k63 + " " + k70 + (onecase ? ":oc:\n" : ":\n");
    ASSERT_EQ(load(database(entry), "x", set, lang), SetupResult::ok);
    std::string upper70 = k70;
    upper70[3] = 'K';
    for (const std::string& text :
         {k63, k64, k70, k70 + "z", k70 + "+", upper70, k63 + "(", k64 + "z"}) {
      EXPECT_EQ(iskw(lang, text.c_str()), testing::iskw_by_table(lang, text.c_str()))
          << text.size() << " onecase " << onecase;
    }
    EXPECT_EQ(iskw(lang, k70.c_str()), 70);
    EXPECT_EQ(iskw(lang, upper70.c_str()), onecase ? 70 : 0);
  }
}

}  // namespace
}  // namespace srcfmt::fmt
