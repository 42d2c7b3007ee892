// queries_test.cpp - flag, string and number queries: the field walk (with
// the fields an empty or one-character field hides), cancelled capabilities,
// string values with "\:", numbers, and the caller's string space.
#include <cstring>
#include <ostream>
#include <string>

#include "defs_test_support.h"

namespace srcfmt::defs::testing {
namespace {

enum class Kind { kFlag, kStr, kNum };

struct QueryCase {
  const char* entry;  // the entry, found under "c" (or "oc")
  Kind kind;          // which query
  const char* id;     // the capability asked for
  const char* str;    // kStr: the value, nullptr for none
  int num;            // kFlag: 1 or 0; kNum: the value
};

std::string describe(const QueryCase& c) {
  return std::string(c.entry) + " ? " + c.id;
}

void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << describe(c);
}

class QueryTable : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryTable, AnswersFromTheEntry) {
  const QueryCase& c = GetParam();
  TempDb db(std::string(c.entry) + "\n");
  Lookup got(db.path(), c.entry[0] == 'o' ? "oc" : "c");
  ASSERT_EQ(got.result, 1) << describe(c);
  switch (c.kind) {
    case Kind::kFlag:
      EXPECT_EQ(got.reader.tgetflag(c.id), c.num == 1) << describe(c);
      break;
    case Kind::kStr: {
      char area[kEntrySize];
      char* ap = area;
      const char* value = got.reader.tgetstr(c.id, &ap, area + sizeof area);
      if (c.str == nullptr) {
        EXPECT_EQ(value, nullptr) << describe(c);
        EXPECT_EQ(ap, area) << describe(c);
      } else {
        ASSERT_NE(value, nullptr) << describe(c);
        EXPECT_STREQ(value, c.str) << describe(c);
        EXPECT_EQ(ap, area + std::strlen(c.str) + 1) << describe(c);
      }
      break;
    }
    case Kind::kNum:
      EXPECT_EQ(got.reader.tgetnum(c.id), c.num) << describe(c);
      break;
  }
}

constexpr Kind F = Kind::kFlag;
constexpr Kind S = Kind::kStr;
constexpr Kind N = Kind::kNum;

const QueryCase kQueryCases[] = {
    // Flags: the first field with the name decides; "=" and "#" pass over.
    {"c:oc@:oc:", F, "oc", nullptr, 0},
    {"c:oc:oc@:", F, "oc", nullptr, 1},
    {"c:oc=1:oc:", F, "oc", nullptr, 1},
    {"c:oc#1:oc:", F, "oc", nullptr, 1},
    {"c:oc=1:", F, "oc", nullptr, 0},
    {"c:ocx:", F, "oc", nullptr, 0},
    {"c:kw=a:oc", F, "oc", nullptr, 1},
    {"oc:kw=a:", F, "oc", nullptr, 0},  // the names field is never a field
    {"c:o:", F, "o", nullptr, 0},       // a name of one character never matches
    {"c:oc:", F, "", nullptr, 0},
    // Fields hidden by an empty field or a one-character field equal to id[0].
    {"c::oc:", F, "oc", nullptr, 0},
    {"c::x:oc:", F, "oc", nullptr, 1},
    {"c:o:oc:", F, "oc", nullptr, 0},
    {"c:x:oc:", F, "oc", nullptr, 1},
    {"c::kw=if:", S, "kw", nullptr, 0},
    {"c:k:kw=if:", S, "kw", nullptr, 0},
    {"c:x:kw=if:", S, "kw", "if", 0},
    {"c:k:kw=a:kw=b:", S, "kw", "b", 0},
    // Blanks and tabs are part of the field they begin.
    {"c:\t:kw=if:", S, "kw", "if", 0},
    {"c:\tkw=if:", S, "kw", nullptr, 0},
    {"c: kw=if:", S, "kw", nullptr, 0},
    // String values.
    {"c:cb=a\\:b:ce=x:", S, "cb", "a\\:b", 0},
    {"c:cb=a\\:b:ce=x:", S, "ce", "x", 0},
    {"c:cb=a\\\\:b:", S, "cb", "a\\\\:b", 0},
    {"c:cb=\\:x:", S, "cb", "\\:x", 0},
    {"c:cb=:", S, "cb", "", 0},
    {"c:cb=::ce=x:", S, "cb", "", 0},
    {"c:cb=a:b", S, "cb", "a", 0},
    {"c:kw=if", S, "kw", "if", 0},
    {"c:kw=a=b\\n:", S, "kw", "a=b\\n", 0},
    {"c:kw@:kw=if:", S, "kw", nullptr, 0},
    {"c:kw:kw#2:kw=if:", S, "kw", "if", 0},
    {"c:kw:", S, "kw", nullptr, 0},
    // An escaped ":" still ends a field for the walk, so values may overlap.
    {"c:cb=a\\:ce=x:", S, "cb", "a\\:ce=x", 0},
    {"c:cb=a\\:ce=x:", S, "ce", "x", 0},
    // Numbers: base 8 after a leading 0, decimal digits, 16-bit wrap.
    {"c:xx#017:", N, "xx", nullptr, 15},
    {"c:xx#17:", N, "xx", nullptr, 17},
    {"c:xx#:", N, "xx", nullptr, 0},
    {"c:xx#019:", N, "xx", nullptr, 17},
    {"c:xx#12ab:", N, "xx", nullptr, 12},
    {"c:xx#-5:", N, "xx", nullptr, 0},
    {"c:xx#40000:", N, "xx", nullptr, 40000 - 65536},
    {"c:xx#65536:", N, "xx", nullptr, 0},
    {"c:xx#70000:", N, "xx", nullptr, 70000 - 65536},
    {"c:xx#0200001:", N, "xx", nullptr, 1},
    {"c:xx@:xx#1:", N, "xx", nullptr, -1},
    {"c:xx=1:xx#5:", N, "xx", nullptr, 5},
    {"c:xx:", N, "xx", nullptr, -1},
    {"c::xx#5:", N, "xx", nullptr, -1},
};

// Test name: index, query and capability, e.g. "7_flag_oc".
std::string query_name(const ::testing::TestParamInfo<QueryCase>& info) {
  const char* kinds[] = {"flag", "str", "num"};
  std::string name = std::to_string(info.index) + "_" + kinds[static_cast<int>(info.param.kind)];
  return name + "_" + (info.param.id[0] != '\0' ? info.param.id : "empty");
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryTable, ::testing::ValuesIn(kQueryCases), query_name);

TEST(StringSpace, SuccessiveValuesFollowEachOther) {
  TempDb db("c:cb=/*:ce=*/:\n");
  Lookup got(db.path(), "c");
  ASSERT_EQ(got.result, 1);
  char area[16];
  char* ap = area;
  char* cb = got.reader.tgetstr("cb", &ap, area + sizeof area);
  char* none = got.reader.tgetstr("sb", &ap, area + sizeof area);
  char* ce = got.reader.tgetstr("ce", &ap, area + sizeof area);
  EXPECT_EQ(cb, area);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(ce, area + 3);
  EXPECT_EQ(ap, area + 6);
  EXPECT_STREQ(cb, "/*");
  EXPECT_STREQ(ce, "*/");
}

TEST(StringSpace, NeverWritesAtOrPastTheEnd) {
  TempDb db("c:cb=abcdef:ce=x:\n");
  Lookup got(db.path(), "c");
  ASSERT_EQ(got.result, 1);
  char area[6] = {'-', '-', '-', '-', '-', '-'};
  char* const end = area + 4;  // the last two bytes are a guard
  char* ap = area;
  EXPECT_STREQ(got.reader.tgetstr("cb", &ap, end), "abc");  // cut to fit
  EXPECT_EQ(ap, end);
  EXPECT_EQ(got.reader.tgetstr("ce", &ap, end), nullptr);  // no room left
  EXPECT_EQ(ap, end);
  EXPECT_EQ(area[4], '-');
  EXPECT_EQ(area[5], '-');
  char* none = nullptr;
  EXPECT_EQ(got.reader.tgetstr("cb", &none, end), nullptr);
  EXPECT_EQ(got.reader.tgetstr("cb", nullptr, end), nullptr);
}

TEST(StringSpace, AColonFirstEndsTheValueWhateverStandsBefore) {
  // The space begins after a backslash of the caller's; that backslash was
  // not copied, so the ":" at the start of the value still ends it.
  TempDb db("c:cb=:x:\n");
  Lookup got(db.path(), "c");
  ASSERT_EQ(got.result, 1);
  char space[8] = {'\\'};
  char* ap = space + 1;
  EXPECT_STREQ(got.reader.tgetstr("cb", &ap, space + sizeof space), "");
  EXPECT_EQ(ap, space + 2);
}

TEST(StringSpace, EveryValueOfAFullEntryFitsInOneEntrySize) {
  // The longest value there can be: an empty name, "kw=" and the rest.
  const std::string value(kEntrySize - 1 - 4, 'v');
  TempDb db(":kw=" + value + "\n");
  Lookup got(db.path(), "");
  ASSERT_EQ(got.result, 1);
  char area[kEntrySize];
  char* ap = area;
  EXPECT_EQ(got.reader.tgetstr("kw", &ap, area + sizeof area), value);
}

TEST(Queries, ReadAMergedEntryFromTheFixture) {
  Lookup cpp(fixture("languages.defs").c_str(), "c++");
  ASSERT_EQ(cpp.result, 1);
  char area[4 * kEntrySize];
  char* ap = area;
  const char* end = area + sizeof area;
  EXPECT_STREQ(cpp.reader.tgetstr("kw", &ap, end), "class new delete");  // its own
  EXPECT_STREQ(cpp.reader.tgetstr("cb", &ap, end), "/*");                // inherited
  EXPECT_STREQ(cpp.reader.tgetstr("se", &ap, end), "\\\\\"");
  EXPECT_STREQ(cpp.reader.tgetstr("le", &ap, end), "\\\\'");
  EXPECT_FALSE(cpp.reader.tgetflag("oc"));
  EXPECT_EQ(cpp.reader.tgetnum("kw"), -1);
}

}  // namespace
}  // namespace srcfmt::defs::testing
