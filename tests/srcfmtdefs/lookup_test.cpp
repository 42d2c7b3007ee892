// lookup_test.cpp - finding entries: text reading, continuation lines, names,
// comments, the entry length limit and odd database files.
#include <ostream>
#include <string>
#include <vector>

#include "defs_test_support.h"

namespace srcfmt::defs::testing {
namespace {

using namespace std::string_literals;

const std::string kTooLong = "Srcfmt entry too long\n";
const std::string kBad = "Bad srcfmt entry\n";
using Msgs = std::vector<std::string>;

struct LookupCase {
  const char* about;  // what the case shows
  std::string db;     // the whole database text
  const char* name;   // the name looked up
  int result;         // tgetent's result
  std::string entry;  // the entry found (when result is 1)
  Msgs messages;      // messages reported, in order
};

void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.about;
}

class LookupTable : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTable, FindsWhatTheDatabaseSays) {
  const LookupCase& c = GetParam();
  TempDb db(c.db);
  Lookup got(db.path(), c.name);
  EXPECT_EQ(got.result, c.result);
  if (c.result == 1) {
    EXPECT_EQ(got.entry(), c.entry);
  }
  EXPECT_EQ(got.messages, c.messages);
}

const LookupCase kLookupCases[] = {
    {"first name", "c|C:kw=if:\n", "c", 1, "c|C:kw=if:", {}},
    {"second name", "c|C:kw=if:\n", "C", 1, "c|C:kw=if:", {}},
    {"name with a trailing blank", "c|C:kw=if:\n", "c ", 0, "", {}},
    {"longer name", "c|C:kw=if:\n", "cc", 0, "", {}},
    {"shorter name", "cc:kw=if:\n", "c", 0, "", {}},
    {"names are case-sensitive", "C:kw=if:\n", "c", 0, "", {}},
    {"name with blanks", "c|c language:kw=if:\n", "c language", 1, "c|c language:kw=if:", {}},
    {"a run of names holding |", "c|C:kw=if:\n", "c|C", 1, "c|C:kw=if:", {}},
    {"a later run of names", "c|C|x:kw=if:\n", "C|x", 1, "c|C|x:kw=if:", {}},
    {"a run of names ends where a name ends", "c|C|c language:kw=if:\n", "c|C|c", 0, "", {}},
    {"a name never runs into the fields", "c:kw:\n", "c:kw", 0, "", {}},
    {"comment never found", "#c:kw=if:\n", "#c", 0, "", {}},
    {"comment not found under its name", "#c:kw=if:\nc:kw=x:\n", "c", 1, "c:kw=x:", {}},
    {"comment not found under the empty name", "#c:kw=if:\n", "", 0, "", {}},
    {"the first entry with the name wins", "c:kw=a:\nc:kw=b:\n", "c", 1, "c:kw=a:", {}},
    {"three physical lines",
     "c:kw=if:\\\n\t:cb=/*:\\\n\t:ce=*/:\n",
     "c",
     1,
     "c:kw=if:\t:cb=/*:\t:ce=*/:",
     {}},
    {"a continuation keeps leading blanks", "c:kw=if\\\n  else:\n", "c", 1, "c:kw=if  else:", {}},
    {"a backslash inside a line stays", "c:cb=a\\b:\n", "c", 1, "c:cb=a\\b:", {}},
    {"a line of one backslash joins", "\\\nc:x:\n", "c", 1, "c:x:", {}},
    {"only the last backslash joins", "c:kw=a\\\\\nb:\n", "c", 1, "c:kw=a\\b:", {}},
    {"names alone", "c:\n", "c", 0, "", {kBad}},
    {"a colon only among the last two", "c:x\n", "c", 0, "", {kBad}},
    {"one field after the names", "c:xx\n", "c", 1, "c:xx", {}},
    {"no final line feed", "c:kw=if:", "c", 0, "", {}},
    {"an entry before the unended one", "a:kw=x:\nc:kw=if:", "a", 1, "a:kw=x:", {}},
    {"an empty line under the empty name", "\nc:kw=if:\n", "", 0, "", {kBad}},
    {"empty first name", "|c:kw=if:\n", "", 1, "|c:kw=if:", {}},
    {"empty name between bars", "c||d:kw=if:\n", "", 1, "c||d:kw=if:", {}},
    {"empty last name", "c|:kw=if:\n", "", 1, "c|:kw=if:", {}},
    {"empty names field", ":kw=if:\n", "", 1, ":kw=if:", {}},
    {"no empty name here", "c|d:kw=if:\n", "", 0, "", {}},
    {"a NUL cuts the entry", "c:kw=a\0:oc:\n"s, "c", 1, "c:kw=a", {}},
    {"the line after a NUL is a new entry", "c:kw=a\0x\nd:oc:\n"s, "d", 1, "d:oc:", {}},
    {"a NUL first leaves an empty entry", "\0c:kw:\nc:oc:\n"s, "c", 1, "c:oc:", {}},
    {"carriage returns dropped anywhere", "c:k\rw=i\rf:\r\n", "c", 1, "c:kw=if:", {}},
    {"a backslash before CR LF joins", "c:kw=if:\\\r\n:oc:\r\n", "c", 1, "c:kw=if::oc:", {}},
    {"a Ctrl-Z ends the database",
     "a:x:\n\x1a"
     "b:y:\n",
     "b",
     0,
     "",
     {}},
    {"a Ctrl-Z inside an entry", "c:kw=if\x1a:\n", "c", 0, "", {}},
    {"bytes above 127 are kept", "c:kw=\xe4\xff:\n", "c", 1, "c:kw=\xe4\xff:", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LookupTable, ::testing::ValuesIn(kLookupCases),
                         case_name<LookupCase>);

// The entry limit, over one physical line.
TEST(LookupLength, EntryOf1023CharactersIsReadWhole) {
  const std::string line = "c:" + std::string(1021, 'x');
  TempDb db(line + "\n");
  Lookup got(db.path(), "c");
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.entry(), line);
  EXPECT_TRUE(got.messages.empty());
}

TEST(LookupLength, OneMoreCharacterIsCutAndTheRestIsAnEntry) {
  // The 1024th character ("Q") does not fit and is dropped; what follows it
  // on the physical line is read as an entry of its own.
  const std::string first = "c:" + std::string(1021, 'x');
  TempDb db(first + "Q" + "d:kw=t:\n");
  Lookup c(db.path(), "c");
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.entry(), first);
  EXPECT_EQ(c.messages, Msgs{kTooLong});
  Lookup d(db.path(), "d");
  EXPECT_EQ(d.result, 1);
  EXPECT_EQ(d.entry(), "d:kw=t:");
  EXPECT_EQ(d.messages, Msgs{kTooLong});
}

TEST(LookupLength, BlockBoundaryDoesNotSplitContinuation) {
  // The joining backslash is the last byte of the first 1024-byte block, the
  // line feed the first of the next.
  const std::string pad = "#" + std::string(1014, '-') + "\n";
  std::string text = pad + "c:kw=a:\\\n:oc:\n";
  ASSERT_EQ(text[1023], '\\');
  TempDb db(text);
  Lookup got(db.path(), "c");
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.entry(), "c:kw=a::oc:");
}

// The fixture holds an entry of exactly 1023 characters, one of 1024 and
// more on one line (followed by "tail:kw=t:"), one of 1113 characters over
// two physical lines, and a short entry at the end.
TEST(LookupLength, EveryOverlongEntryReportsDuringAnyLookup) {
  const std::string file = fixture("long.defs");
  Lookup exact(file.c_str(), "exact");
  EXPECT_EQ(exact.result, 1);
  EXPECT_EQ(exact.entry().size(), 1023u);
  EXPECT_TRUE(exact.messages.empty());

  Lookup over(file.c_str(), "over");
  EXPECT_EQ(over.result, 1);
  EXPECT_EQ(over.entry(), "over:" + std::string(1018, 'y'));
  EXPECT_EQ(over.messages, Msgs{kTooLong});

  Lookup tail(file.c_str(), "tail");
  EXPECT_EQ(tail.result, 1);
  EXPECT_EQ(tail.entry(), "tail:kw=t:");

  Lookup joined(file.c_str(), "joined");
  EXPECT_EQ(joined.result, 1);
  EXPECT_EQ(joined.entry(), "joined:" + std::string(1016, 'z'));

  Lookup after(file.c_str(), "after");
  EXPECT_EQ(after.result, 1);
  EXPECT_EQ(after.entry(), "after:kw=a:");
  EXPECT_EQ(after.messages, (Msgs{kTooLong, kTooLong}));

  Lookup missing(file.c_str(), "missing");
  EXPECT_EQ(missing.result, 0);
  EXPECT_EQ(missing.messages, (Msgs{kTooLong, kTooLong}));
}

TEST(LookupLength, RestOfAJoinedLineIsAnEntryOfItsOwn) {
  // The cut falls in the second physical line of "joined": its last 83 "z"
  // and ":kw=j:" form the next entry, named by those z's.
  Lookup rest(fixture("long.defs").c_str(), std::string(83, 'z').c_str());
  EXPECT_EQ(rest.result, 1);
  EXPECT_EQ(rest.entry(), std::string(83, 'z') + ":kw=j:");
}

TEST(LookupFixture, NamesCommentsAndContinuationLines) {
  const std::string file = fixture("languages.defs");
  const std::string c_entry =
      "c|C|c language:kw=int char if else while for return:\t:cb=/*:ce=*/:sb=\":se=\\\\\":\t:lb='"
      ":le=\\\\':oc@:";
  for (const char* name : {"c", "C", "c language"}) {
    Lookup got(file.c_str(), name);
    EXPECT_EQ(got.result, 1) << name;
    EXPECT_EQ(got.entry(), c_entry) << name;
  }
  Lookup pascal(file.c_str(), "Pascal");
  EXPECT_EQ(pascal.result, 1);
  EXPECT_EQ(pascal.entry(), "pascal|Pascal:kw=begin end:oc:    :cb={:ce=}:");
  EXPECT_TRUE(pascal.reader.tgetflag("oc"));
  char area[kEntrySize];
  char* ap = area;
  // The blanks before ":cb" form a field of their own; "cb" after it is found.
  EXPECT_STREQ(pascal.reader.tgetstr("cb", &ap, area + sizeof area), "{");

  for (const char* name : {"#c", "java"}) {
    Lookup got(file.c_str(), name);
    EXPECT_EQ(got.result, 0) << name;
    EXPECT_TRUE(got.messages.empty()) << name;
  }
  // The blank line after the comments is an entry with the empty name.
  Lookup blank(file.c_str(), "");
  EXPECT_EQ(blank.result, 0);
  EXPECT_EQ(blank.messages, Msgs{kBad});
}

TEST(LookupFixture, CarriageReturnsAndCtrlZ) {
  const std::string file = fixture("crlf.defs");
  Lookup d(file.c_str(), "d");
  EXPECT_EQ(d.result, 1);
  EXPECT_EQ(d.entry(), "d:kw=x:\t:oc:");
  Lookup e(file.c_str(), "e");  // stands after the Ctrl-Z
  EXPECT_EQ(e.result, 0);
}

TEST(LookupFixture, LastLineWithoutLineFeedIsNotFound) {
  const std::string file = fixture("nofinal.defs");
  EXPECT_EQ(Lookup(file.c_str(), "a").result, 1);
  EXPECT_EQ(Lookup(file.c_str(), "last").result, 0);
}

TEST(LookupFixture, OddDatabasesFindNothingAndNeverCrash) {
  // A directory opens on this platform but cannot be read.
  for (const std::string& file : {fixture("empty.defs"), std::string(SRCFMT_DEFS_FIXTURES)}) {
    for (const char* name : {"", "c"}) {
      Lookup got(file.c_str(), name);
      EXPECT_EQ(got.result, 0) << file << " / " << name;
      EXPECT_TRUE(got.messages.empty());
      EXPECT_FALSE(got.reader.tgetflag("oc"));
    }
  }
}

TEST(LookupFixture, MissingDatabaseGivesMinusOne) {
  EXPECT_EQ(Lookup(fixture("no-such.defs").c_str(), "c").result, -1);
  Reader reader(record);
  char buf[kEntrySize];
  EXPECT_EQ(reader.tgetent(buf, "c", nullptr), -1);
}

TEST(LookupFixture, BinaryDatabase) {
  // Sixteen runs of the bytes 0..255 without Ctrl-Z and no final line feed.
  const std::string file = fixture("binary.defs");
  // The first entry is bytes 0..9: it begins with a NUL, so it is empty.
  Lookup empty(file.c_str(), "");
  EXPECT_EQ(empty.result, 0);
  EXPECT_EQ(empty.messages, Msgs{kBad});
  // The second runs from byte 11 up to the NUL of the next run; its names
  // field ends at the only ":" (58).  The carriage return (13) is dropped.
  std::string names, entry;
  for (int b = 11; b < 256; ++b) {
    if (b == 13 || b == 26) continue;
    entry += static_cast<char>(b);
    if (b < ':') names += static_cast<char>(b);
  }
  Lookup second(file.c_str(), names.c_str());
  EXPECT_EQ(second.result, 1);
  EXPECT_EQ(second.entry(), entry);
  Lookup none(file.c_str(), "c");
  EXPECT_EQ(none.result, 0);
}

TEST(LookupFixture, AfterAFailedLookupQueriesAnswerAbsent) {
  TempDb db("c:kw=if:\nd:\n");
  Lookup ok(db.path(), "c");
  ASSERT_EQ(ok.result, 1);
  char buf[kEntrySize];
  EXPECT_EQ(ok.reader.tgetent(buf, "d", db.path()), 0);
  EXPECT_FALSE(ok.reader.tnamatch("c"));
  char area[kEntrySize];
  char* ap = area;
  EXPECT_EQ(ok.reader.tgetstr("kw", &ap, area + sizeof area), nullptr);
  EXPECT_EQ(ok.reader.tgetnum("kw"), -1);
}

TEST(LookupReport, DefaultReportWritesToStandardError) {
  TempDb db("c:\n");
  Reader reader;
  char buf[kEntrySize];
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(reader.tgetent(buf, "c", db.path()), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), kBad);
}

}  // namespace
}  // namespace srcfmt::defs::testing
