// references_test.cpp - "tc" references: merging, the forms of the last
// field, the reference limit, long names and over-long merged entries.
#include <ostream>
#include <string>
#include <vector>

#include "defs_test_support.h"

namespace srcfmt::defs::testing {
namespace {

const std::string kTooLong = "Srcfmt entry too long\n";
const std::string kBad = "Bad srcfmt entry\n";
// Reported once the reference count passes kMaxRefs, which a long chain without any cycle can do
// as well. The line feed is part of the message, so the comparison needs it.
const std::string kLoop = "Infinite tc= loop\n";
using Msgs = std::vector<std::string>;

struct RefCase {
  const char* about;  // what the case shows
  const char* db;     // the whole database text
  int result;         // tgetent's result for "c"
  const char* entry;  // the merged entry (when result is 1)
  // Counts the references tried, not those that succeeded: a missing target still gives 1, and a
  // loop ends at kMaxRefs + 1, the try that went over the limit.
  int hops;           // hopcount afterwards
  Msgs messages;      // messages reported, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefCase; failures then show the case's text instead of raw bytes.
void PrintTo(const RefCase& c, std::ostream* os) {
  *os << c.about;
}

class RefTable : public ::testing::TestWithParam<RefCase> {};

TEST_P(RefTable, MergesTheReferencedEntry) {
  const RefCase& c = GetParam();
  TempDb db(c.db);
  Lookup got(db.path(), "c");
  EXPECT_EQ(got.result, c.result);
  if (c.result == 1) {
    EXPECT_EQ(got.entry(), c.entry);
  }
  // Lookup sets hopcount to 0 before it calls tgetent, so the value belongs to this lookup alone.
  EXPECT_EQ(got.reader.hopcount, c.hops);
  EXPECT_EQ(got.messages, c.messages);
}

// A merge puts the target's fields, without its names, where the last field "tc" stood:
// "c:kw=b:tc=x:" with "x|xx:kw=a:oc:" gives "c:kw=b:" + "kw=a:oc:". The character after "tc" is
// skipped whatever it is, so "tcxx" refers to "x".
const RefCase kRefCases[] = {
    {"plain reference", "c:tc=x:\nx:kw=a:\n", 1, "c:kw=a:", 1, {}},
    {"own fields come first", "c:kw=b:tc=x:\nx|xx:kw=a:oc:\n", 1, "c:kw=b:kw=a:oc:", 1, {}},
    {"referenced by a later name", "c:tc=xx:\nx|xx:kw=a:\n", 1, "c:kw=a:", 1, {}},
    {"an earlier entry", "x:kw=a:\nc:tc=x:\n", 1, "c:kw=a:", 1, {}},
    {"no trailing colon", "c:oc:tc=x\nx:kw=a:\n", 1, "c:oc:kw=a:", 1, {}},
    {"third character skipped (@)", "c:tc@x:\nx:kw=a:\n", 1, "c:kw=a:", 1, {}},
    {"third character skipped (x)", "c:tcxx:\nx:kw=a:\n", 1, "c:kw=a:", 1, {}},
    {"tc@ names the empty name", "c:oc:tc@:\n:kw=e:\n", 1, "c:oc:kw=e:", 1, {}},
    {"bare tc names the empty name", "c:oc:tc\n|e:kw=e:\n", 1, "c:oc:kw=e:", 1, {}},
    {"tc: names the empty name", "c:tc:\n:kw=e:\n", 1, "c:kw=e:", 1, {}},
    {"a reference of a reference", "c:a:tc=x:\nx:b:tc=y:\ny:d:\n", 1, "c:a:b:d:", 2, {}},
    {"tc not last is a plain field", "c:tc=x:kw=a:\nx:oc:\n", 1, "c:tc=x:kw=a:", 0, {}},
    {"a field merely holding tc", "c:kw=tc=x:\nx:oc:\n", 1, "c:kw=tc=x:", 0, {}},
    {"missing reference", "c:tc=x:\n", 0, "", 1, {}},
    {"reference to a comment", "c:tc=#x:\n#x:oc:\n", 0, "", 1, {}},
    {"referenced entry is bad", "c:tc=x:\nx:\n", 0, "", 1, {kBad}},
    {"referenced entry without line feed", "c:tc=x:\nx:oc:", 0, "", 1, {}},
    {"self reference", "c:tc=c:\n", 0, "", kMaxRefs + 1, {kLoop}},
    {"two entries referring to each other", "c:a:tc=x:\nx:b:tc=c:\n", 0, "", kMaxRefs + 1, {kLoop}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefTable, ::testing::ValuesIn(kRefCases), case_name<RefCase>);

// The fixture chains r0 -> r1 -> ... -> r33; entry ri holds the field ai=i.
std::string chain_from(int first) {
  // Builds the expected merge: the names of the entry looked up, then one field per level, nearest
  // first. chain_from(32) is "r32:a32=32:a33=33:".
  std::string e = "r" + std::to_string(first) + ":";
  for (int i = first; i <= 33; ++i) e += "a" + std::to_string(i) + "=" + std::to_string(i) + ":";
  return e;
}

TEST(References, ThirtyTwoAreFollowedEachLevelKeepingItsFields) {
  Lookup got(fixture("refs.defs").c_str(), "r1");
  EXPECT_EQ(got.result, 1);
  // From r1 to r33 there are exactly 32 references, so the limit itself is still allowed.
  EXPECT_EQ(got.reader.hopcount, kMaxRefs);
  EXPECT_EQ(got.entry(), chain_from(1));
  EXPECT_TRUE(got.messages.empty());
}

TEST(References, TheThirtyThirdFails) {
  Lookup got(fixture("refs.defs").c_str(), "r0");
  EXPECT_EQ(got.result, 0);
  // The chain does end at r33, but r0 needs 33 references; the count alone decides, not the
  // detection of a cycle.
  EXPECT_EQ(got.messages, Msgs{kLoop});
}

TEST(References, LoopFromTheFixture) {
  for (const char* name : {"ping", "pong", "self"}) {
    Lookup got(fixture("refs.defs").c_str(), name);
    EXPECT_EQ(got.result, 0) << name;
    // Exactly one message: the outer levels fail along with the innermost one without reporting
    // again.
    EXPECT_EQ(got.messages, Msgs{kLoop}) << name;
  }
}

TEST(References, CountAddsUpUntilTheCallerResetsIt) {
  // A bare Reader, because each Lookup makes a new one and resets its hopcount, which would hide
  // the adding up.
  Reader reader(record);
  char buf[kEntrySize];
  const std::string file = fixture("refs.defs");
  recorded().clear();
  EXPECT_EQ(reader.tgetent(buf, "r20", file.c_str()), 1);  // 13 references
  EXPECT_EQ(reader.tgetent(buf, "r20", file.c_str()), 1);  // 26
  // Starts at 26, so the seventh reference of this lookup makes 33 and fails, though the same name
  // was found twice before.
  EXPECT_EQ(reader.tgetent(buf, "r20", file.c_str()), 0);  // 33: too many
  EXPECT_EQ(recorded(), Msgs{kLoop});
  reader.hopcount = 0;
  EXPECT_EQ(reader.tgetent(buf, "r20", file.c_str()), 1);
  EXPECT_EQ(std::string(buf), chain_from(20));
}

TEST(References, LongReferenceNameIsUsedWhole) {
  // "a-language-with" is the name's first 15 characters and a wrong entry.
  Lookup got(fixture("refs.defs").c_str(), "longref");
  EXPECT_EQ(got.result, 1);
  // Both "kw" fields stay, the entry's own first; merging does not drop duplicates.
  EXPECT_EQ(got.entry(), "longref:kw=mine:kw=right:cb=x:");
}

TEST(References, VeryLongReferenceName) {
  // With 1000 characters both lines stay below the 1023-character entry limit, so only the
  // handling of the name is tested.
  const std::string name(1000, 'n');
  TempDb db("c:tc=" + name + ":\n" + name + ":oc:\n");
  Lookup got(db.path(), "c");
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.entry(), "c:oc:");
}

TEST(References, MissingAndBadReferencesFromTheFixture) {
  Lookup lost(fixture("refs.defs").c_str(), "lost");
  EXPECT_EQ(lost.result, 0);
  // A missing target fails silently, while one that is found but malformed is reported; the result
  // is 0 for both.
  EXPECT_TRUE(lost.messages.empty());
  Lookup tobad(fixture("refs.defs").c_str(), "tobad");
  EXPECT_EQ(tobad.result, 0);
  EXPECT_EQ(tobad.messages, Msgs{kBad});
}

TEST(References, OverlongMergeIsCutTo1023) {
  // big1 keeps "big1:kw=" and 600 "a", big2 gives "cb=" and 600 "b".
  Lookup got(fixture("refs.defs").c_str(), "big1");
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.messages, Msgs{kTooLong});
  const std::string kept = "big1:kw=" + std::string(600, 'a') + ":cb=";
  // "kept" has 8 + 600 + 4 = 612 characters, which leaves room for 411 of the 600 "b"; the closing
  // colon is lost too, yet the lookup succeeds.
  EXPECT_EQ(got.entry(), kept + std::string(1023 - kept.size(), 'b'));
}

TEST(References, MergeOfExactly1023IsWhole) {
  const std::string own = "c:kw=" + std::string(500, 'a') + ":";
  // The 4 stands for "cb=" and the final ":". With 506 characters in "own" this gives 513 "b", and
  // 506 + 517 = 1023.
  const std::string inherited = "cb=" + std::string(1023 - own.size() - 4, 'b') + ":";
  TempDb db(own + "tc=x:\nx:" + inherited + "\n");
  Lookup got(db.path(), "c");
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.entry(), own + inherited);
  EXPECT_EQ(got.entry().size(), 1023u);
  EXPECT_TRUE(got.messages.empty());
}

}  // namespace
}  // namespace srcfmt::defs::testing
