// catalog_test.cpp - the walk over all entries (read_entries, read_catalog),
// file-name matching for --auto, lookups in a database held in memory, and
// the built-in copy of share/srcfmtdefs.
#include <fstream>
#include <iterator>
#include <sstream>

#include "builtin.h"
#include "defs_test_support.h"

namespace srcfmt::defs {
namespace {

Source memory(const std::string& text) {
  Source s;
  s.path = "mem";
  s.text = text;
  s.in_memory = true;
  return s;
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(ReadEntries, JoinsLinesAndNumbersThem) {
  const std::string db =
      "# c\r\na:\\\n\t:kw=x:\n\nb:kw=y:\nc:kw=z:\x1a"
      "d:kw=w:\n";
  std::vector<RawEntry> got;
  ASSERT_TRUE(read_entries(memory(db), got, kEntrySize - 1));
  ASSERT_EQ(got.size(), 5u);  // the Ctrl-Z ends the text before "d"
  EXPECT_EQ(got[0].text, "# c");
  EXPECT_EQ(got[1].text, "a:\t:kw=x:");
  EXPECT_EQ(got[1].line, 2);
  EXPECT_EQ(got[1].lines.at(3), 3);  // the "\t" stands on the continuation line
  EXPECT_EQ(got[2].text, "");
  EXPECT_EQ(got[2].line, 4);
  EXPECT_EQ(got[3].text, "b:kw=y:");
  EXPECT_EQ(got[3].line, 5);
  EXPECT_FALSE(got[3].unended);
  // "c:kw=z:" has no line feed before the Ctrl-Z: a lookup never finds it.
  EXPECT_EQ(got[4].text, "c:kw=z:");
  EXPECT_TRUE(got[4].unended);
}

TEST(ReadEntries, CutsWhereALookupCuts) {
  const std::string db = "a:kw=" + std::string(1100, 'x') + "\nb:kw=y:\n";
  std::vector<RawEntry> as_lookup, whole;
  ASSERT_TRUE(read_entries(memory(db), as_lookup, kEntrySize - 1));
  ASSERT_TRUE(read_entries(memory(db), whole, 1 << 16));
  ASSERT_EQ(as_lookup.size(), 3u);  // the rest of the long line is an entry of its own
  EXPECT_TRUE(as_lookup[0].cut);
  EXPECT_EQ(as_lookup[0].text.size(), 1023u);
  EXPECT_EQ(as_lookup[1].text, std::string(1105 - 1024, 'x'));
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0].text.size(), 1105u);
  EXPECT_FALSE(read_entries(Source{"/nonexistent/defs", {}, false}, whole, 100));
  // A directory opens but does not read: no database either (a lookup in it
  // finds no entry).
  EXPECT_FALSE(read_entries(Source{::testing::TempDir(), {}, false}, whole, 100));
}

TEST(FileNames, MatchTheNameAfterTheLastSlash) {
  struct {
    const char* patterns;
    const char* path;
    bool match;
  } cases[] = {
      {"*.c *.h", "hello.c", true},
      {"*.c *.h", "dir/x.h", true},
      {"*.c *.h", "hello.cc", false},
      {"*.c", "a.c/b", false},
      {"*.C", "a.c", false},
      {"Makefile", "src/Makefile", true},
      {"Makefile", "Makefile.am", false},
      {"*.py", "greetings.utf8.py", true},
      {"a*b*c", "aXbYbc", true},
      {"a*b*c", "acb", false},
      {"*", "anything", true},
      {"\t*.x  ", "y.x", true},
      {"", "a.c", false},
      {".bashrc", "/home/u/.bashrc", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_file_name(c.patterns, c.path), c.match) << c.patterns << " " << c.path;
  }
}

TEST(Catalog, ListsNamedEntriesWithMergedFileNames) {
  const std::string db =
      "# comment:fn=*.c:\n\none|uno:kw=a:tc=base:\nbase:fn=*.x:\nbad:\nplain:kw=b:\n";
  std::vector<CatalogEntry> got;
  ASSERT_TRUE(read_catalog(memory(db), got));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].names, "one|uno");
  EXPECT_EQ(got[0].name, "one");
  EXPECT_EQ(got[0].files, "*.x");  // through tc=base
  EXPECT_EQ(got[0].line, 3);
  EXPECT_EQ(got[1].files, "*.x");
  EXPECT_EQ(got[2].names, "bad");  // listed, though a lookup reports it
  EXPECT_EQ(got[2].files, "");
  EXPECT_EQ(got[3].files, "");
}

// The built-in copy is share/srcfmtdefs byte for byte, and a lookup in it
// gives what a lookup in the file gives, for every name.
TEST(Builtin, IsTheBundledDatabase) {
  const std::string path = std::string(SRCFMT_SOURCE_DIR) + "/share/srcfmtdefs";
  const std::string file = slurp(path);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::string(builtin_defs()), file);

  std::vector<CatalogEntry> entries;
  ASSERT_TRUE(read_catalog(memory(file), entries));
  for (const CatalogEntry& e : entries) {
    for (const std::string& name : entry_names(e.names)) {
      Reader from_file(nullptr), from_memory(nullptr);
      from_memory.read_text(builtin_defs());
      char a[kEntrySize], b[kEntrySize];
      const int ra = from_file.tgetent(a, name.c_str(), path.c_str());
      const int rb = from_memory.tgetent(b, name.c_str(), "any name");
      ASSERT_EQ(ra, rb) << name;
      if (ra == 1) {
        EXPECT_STREQ(a, b) << name;
      }
    }
  }
}

}  // namespace
}  // namespace srcfmt::defs
