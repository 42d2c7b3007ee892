// check_test.cpp - srcfmt --check on one small broken database per mistake
// (the traps of docs/languages.md and docs/patterns.md), and on databases it
// must pass.
#include "check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace srcfmt::fmt {
namespace {

// Runs the database checker over small databases held in memory and compares its complete
// formatted output with the expected lines. `check` is the shared step: it wraps a string as a
// Source, has check_database fill a vector of problems and turns each one into text. One test
// walks the table of broken databases and expects exactly the listed lines, another expects no
// line at all from well-formed databases, and the last calls the checker directly on a file that
// cannot be opened.
std::vector<std::string> check(const std::string& db) {
  defs::Source src;
  src.path = "t";
  // This is a view, not a copy: it stays valid because `db` is a reference to a string that lives
  // until the call returns.
  src.text = db;
  src.in_memory = true;
  std::vector<Problem> problems;
  // True means that the database could be read, not that it is free of mistakes, so it is expected
  // for the broken ones as well. The expectation is non-fatal because a fatal gtest assertion
  // cannot be used in a function that returns a value.
  EXPECT_TRUE(check_database(src, problems));
  std::vector<std::string> lines;
  // The "t" given here is the prefix that each expected line in kBroken starts with, so the two
  // must change together.
  for (const Problem& p : problems) lines.push_back(format_problem("t", p));
  return lines;
}

// One row of the table. A row may expect several lines, and a database written to show one mistake
// must not contain a second one by accident, since that would add a line to the report.
struct Case {
  const char* trap;                 // what the database gets wrong
  std::string db;                   // the database
  // Compared as a whole vector, so order and number of lines count as well as their wording.
  std::vector<std::string> report;  // every line --check writes
};

// The lengths in the reports follow from the databases. For the merged entry, "c:kw=", 500 letters
// and ":" keep 506 characters, and "kw=", 600 letters and ":cb=#:" add 609: 1115 in all, 92 more
// than the 1023 an entry holds. In the "::" row, a query for cb lands on the second colon,
// compares it with "c" and steps over it, then skips to the colon after the cb value, so cb is
// never seen.
const std::vector<Case> kBroken = {
    {"unknown field name",
     "c:kw=if:kx=x:\n",
     {"t:1: entry \"c\", field kx: unknown field name \"kx\" (a typo?)"}},
    {"blanks in front of a field name",
     "c:kw=if:\\\n  cb=/*:\n",
     {"t:2: entry \"c\", field cb: blanks before the field name: no query ever finds it"}},
    {"flag written with a value",
     "c:kw=if:oc=1:\n",
     {"t:1: entry \"c\", field oc: oc is a flag: written \"oc=1\" it is never set"}},
    {"string field without a value",
     "c:kw=if:cb:\n",
     {"t:1: entry \"c\", field cb: cb needs a value: cb=...; written \"cb\" it is never read"}},
    {"a field given twice",
     "c:kw=if:\\\n\t:cb=/*:\\\n\t:cb=#:\n",
     {"t:3: entry \"c\", field cb: a second cb field: the one at line 2 decides"}},
    {"empty field hides the next",
     "c:kw=if::cb=/*:\n",
     {"t:1: entry \"c\", field cb: hidden from every query by the empty field before it "
      "(\"::\")"}},
    {"value ending in \\: hides the next",
     "c:kw=if:pb=\\p\\:\\::cb=/*:\n",
     {"t:1: entry \"c\", field cb: hidden from every query by the empty field before it "
      "(the value before it ends in \"\\:\")"}},
    {"one-character field hides the next",
     "c:c:cb=/*:kw=if:\n",
     {"t:1: entry \"c\", field c: unknown field name \"c\" (a typo?)",
      "t:1: entry \"c\", field cb: hidden from the queries for cb by the one-character "
      "field \"c\" before it"}},
    {"a value that holds a field",
     "c:kw=if:cb=a\\:ce=b:\n",
     {"t:1: entry \"c\", field ce: the value of \"cb\" holds \"\\:ce\", which a query for ce "
      "reads as a field of its own"}},
    {"tc that names no entry",
     "c:kw=if:tc=nothing:\n",
     {"t:1: entry \"c\", field tc: tc=nothing names no entry"}},
    {"tc loop",
     "a:kw=x:tc=b:\nb:kw=y:tc=a:\n",
     {"t:1: entry \"a\", field tc: the references loop (a -> b -> a): the entry is never found",
      "t:2: entry \"b\", field tc: the references loop (b -> a -> b): the entry is never found"}},
    {"tc written without =",
     "x:kw=a:\nc:kw=if:tc@x:\n",
     {"t:2: entry \"c\", field tc: \"tc@x\" refers to \"x\" (the third character is skipped); "
      "write tc=name"}},
    {"tc not the last field",
     "x:kw=a:\nc:tc=x:kw=if:\n",
     {"t:2: entry \"c\", field tc: a \"tc\" field counts only as the last field; here it does "
      "nothing"}},
    {"entry too long after merging",
     "x:kw=" + std::string(600, 'a') + ":cb=#:\nc:kw=" + std::string(500, 'b') + ":tc=x:\n",
     {"t:2: entry \"c\", field tc: after merging tc=x the entry has 1115 characters; the last "
      "92 are cut, from field \"kw\" on"}},
    {"entry too long as written",
     "c:kw=" + std::string(1030, 'a') + ":\n",
     {"t:1: entry \"c\", field kw: the entry has 1036 characters; a lookup keeps 1023 and "
      "reads the other 13 as an entry of their own"}},
    {"duplicate keywords",
     "c:kw=if else if:\n",
     {"t:1: entry \"c\", field kw: the keyword \"if\" is listed twice"}},
    {"upper-case keyword in a case-ignoring language",
     "p:kw=begin END:oc:\n",
     {"t:1: entry \"p\", field kw: the keyword \"END\" has upper-case letters: in a language "
      "that ignores case it is never marked"}},
    {"empty name",
     "c||C:kw=if:\n",
     {"t:1: entry \"c\", field names: an empty name (a names field that starts or ends with "
      "\"|\", or holds \"||\")"}},
    {"name in two entries",
     "c|h:kw=if:\ncpp|h:kw=class:\n",
     {"t:2: entry \"cpp\", field names: the name \"h\" is also in the entry at line 1, which a "
      "lookup finds first"}},
    {"no field separator",
     "c:\n",
     {"t:1: entry \"c\", field -: no \":\" before the last two "
      "characters: the entry is never found (\"Bad srcfmt "
      "entry\")"}},
    {"last line without a line feed",
     "c:kw=if:",
     {"t:1: entry \"c\", field -: the last line has no line feed: the entry is never found"}},
    // Patterns.
    {"unescaped ( opens a group",
     "p:kw=x:ab=(*:ae=*\\):\n",
     {"t:1: entry \"p\", field ab: the group opened by \"(\" at \"(*\" is never closed; write "
      "\\( for a parenthesis"}},
    {"unescaped ) ends the pattern",
     "p:kw=x:ab=\\(*:ae=*):\n",
     {"t:1: entry \"p\", field ae: the \")\" without \"(\" ends the pattern (it matches no "
      "parenthesis); write \\) for a parenthesis"}},
    {"text after an unescaped )",
     "c:kw=x:cb=a)b:\n",
     {"t:1: entry \"c\", field cb: the \")\" without \"(\" ends the pattern (\"b\" is never "
      "read); write \\) for a parenthesis"}},
    {"\\p( opens an empty group",
     "c:kw=x:pb=\\p():\n",
     {"t:1: entry \"c\", field pb: an empty group \"()\" matches at once"}},
    {"right side of | is one element",
     "sh:kw=x:pb=\\p\\d?\\(\\)|{$:\n",
     {"t:1: entry \"sh\", field pb: the left side of \"|\" is only \"\\(\\)\", not "
      "\"\\p\\d?\\(\\)\"; use a group",
      "t:1: entry \"sh\", field pb: the right side of \"|\" is only \"{\"; \"$\" follows the "
      "whole alternation; use a group"}},
    {"? on a run of characters",
     "c:kw=x:sb=ab?:se=a\\\\b?c:\n",
     {"t:1: entry \"c\", field sb: \"?\" makes the whole run \"ab\" optional; one optional "
      "character needs a group: a(b)?",
      "t:1: entry \"c\", field se: \"?\" makes the whole run \"a\\b\" optional; one optional "
      "character needs a group: a(b)?"}},
    {"characters after ? join the run",
     "c:kw=x:sb=a?b:\n",
     {"t:1: entry \"c\", field sb: characters after \"?\" join the optional run \"ab\"; one "
      "optional character needs a group: a(b)?"}},
    {"\\a at the end",
     "c:kw=x:cb=#\\a:ce=(x\\a):\n",
     {"t:1: entry \"c\", field cb: \\a at the end of a pattern never matches; write \\a?",
      "t:1: entry \"c\", field ce: \\a right before \")\" never matches; write \\a?"}},
    {"an alternative that starts with an earlier one",
     "c:kw=x:bb=(do|done)\\d:be=\\d(end|e|endif):\n",
     {"t:1: entry \"c\", field bb: the alternative \"done\" is never reached: \"do\" before it "
      "matches first; put the longer one first",
      "t:1: entry \"c\", field be: the alternative \"endif\" is never reached: \"end\" before "
      "it matches first; put the longer one first"}},
    {"the left side inside a group",
     "c:kw=x:bb=(x\\dy|z):\n",
     {"t:1: entry \"c\", field bb: the left side of \"|\" is only \"y\", not \"x\\dy\"; use a "
      "group"}},
    {"odd uses of | and ?",
     "c:kw=x:cb=|x:ce=a||b:sb=a|?b:se=?x:\n",
     {"t:1: entry \"c\", field cb: a \"|\" with nothing before it: its right side is always "
      "taken",
      "t:1: entry \"c\", field ce: a second \"|\" in a row is ignored",
      "t:1: entry \"c\", field sb: a \"?\" right after \"|\" has no effect",
      "t:1: entry \"c\", field se: a \"?\" with nothing before it is ignored"}},
    {"\\a, \\p and \\e before |",
     "c:kw=x:cb=\\a|x:ce=a\\e|b:\n",
     {"t:1: entry \"c\", field cb: \\a cannot be the left side of \"|\": it takes the rest, so "
      "the right side is always taken",
      "t:1: entry \"c\", field ce: a \"|\" after \\e is decided by the element before the \\e"}},
    {"upper case in a case-ignoring language",
     "p:kw=x:bb=\\dBEGIN\\d:oc:\n",
     {"t:1: entry \"p\", field bb: the upper-case \"B\" never matches in a language that "
      "ignores case (the source is lowered)"}},
    {"a leading word in a case-ignoring language",
     "p:kw=x:bb=begin\\d:be=(end):oc:\n",
     {"t:1: entry \"p\", field bb: in a language that ignores case, a search for \"begin\" "
      "compares its first letter exactly and never finds \"B\"; put \\d, ^ or a group before "
      "it"}},
};

TEST(Check, FindsEachMistake) {
  for (const Case& c : kBroken) {
    // The trap text names the failing row, and the loop goes on to the remaining rows after a
    // mismatch.
    EXPECT_EQ(check(c.db), c.report) << c.trap;
  }
}

// Databases in the habits of the bundled one pass: continuation lines that
// start with a blank field, tc merging with cancelled fields, grouped
// alternatives, optional groups, escaped colons inside a value.
TEST(Check, PassesCleanDatabases) {
  // These stay close to the broken rows but avoid their traps. A continuation line starts with a
  // field that holds a tab: a query steps over the tab instead of the colon and still finds the
  // next field, which an empty field would hide. In the hs entry the escaped colons are followed
  // by ")", so the value does not end in "\:" and cb stays visible. The first database also has a
  // comment and an empty line, which must bring no report, and its "tc" field stands last and
  // names an entry that exists.
  const char* clean[] = {
      "# a comment: anything goes here ::\n"
      "\n"
      "fam:\\\n\t:cb=/*:ce=*/:sb=\":se=\\e\":\n"
      "c|h:\\\n\t:fn=*.c *.h:kw=if else:\\\n\t:pb=^\\a?\\p\\d?\\(\\a?\\)\\d?{?$:tl:tc=fam:\n",
      "hs:kw=where:pb=^\\p\\d?(\\:\\:):cb={-:ce=-}:\n",
      "p:kw=begin end:bb=\\d(begin|case)\\d:be=\\dend(;|.|\\d):oc:lb@:\n",
      "py:kw=def:pb=\\d(def|class)\\d\\p\\d?(\\(|\\:):sb=\"(\"\")?:\n",
  };
  // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
  // unexpected lines next to the database.
  for (const char* db : clean) EXPECT_EQ(check(db), std::vector<std::string>{}) << db;
}

TEST(Check, MissingDatabase) {
  defs::Source src;
  // With in_memory left false the path is really opened, so it must not exist on the machine that
  // runs the test.
  src.path = "/nonexistent/srcfmtdefs";
  std::vector<Problem> problems;
  // A database that cannot be opened is told by the return value; what `problems` then holds is
  // left open here.
  EXPECT_FALSE(check_database(src, problems));
}

}  // namespace
}  // namespace srcfmt::fmt
