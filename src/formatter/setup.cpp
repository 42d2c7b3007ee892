// setup.cpp - language setup: loads the entry of the current language from
// the database and fills the language definition (keyword table, the eleven
// compiled patterns, the case and top-level flags).
// Tested by tests/formatter/setup_test.cpp and the golden cases.
#include <cstring>
#include <string>

#include "formatter.h"

namespace srcfmt::fmt {
namespace {

// Room for any value of one entry: an entry holds at most 1023 characters.
constexpr size_t kValueSpace = defs::kEntrySize;

// The pattern capabilities, in the order they are fetched.
struct PatternCap {
  const char* id;                                  // capability name
  std::optional<re::Pattern> LanguageDef::*field;  // where it goes
};
constexpr PatternCap kPatternCaps[] = {
    {"pb", &LanguageDef::l_prcbeg}, {"cb", &LanguageDef::l_combeg},
    {"ce", &LanguageDef::l_comend}, {"ab", &LanguageDef::l_acmbeg},
    {"ae", &LanguageDef::l_acmend}, {"sb", &LanguageDef::l_strbeg},
    {"se", &LanguageDef::l_strend}, {"bb", &LanguageDef::l_blkbeg},
    {"be", &LanguageDef::l_blkend}, {"lb", &LanguageDef::l_chrbeg},
    {"le", &LanguageDef::l_chrend},
};

void report_line(defs::ReportFn report, const char* what, const std::string& arg) {
  std::string msg = what;
  msg += arg;
  msg += '\n';
  report(msg.c_str());
}

// Splits the keyword text in lang.strings at blanks and tabs.
void build_keywords(LanguageDef& lang) {
  lang.l_keywds.clear();
  char* p = lang.strings.data();
  while (*p) {
    while (*p == ' ' || *p == '\t') *p++ = '\0';
    if (*p == '\0') break;
    lang.l_keywds.push_back(p);
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
}

// Marks every byte a keyword can start with, so iskw can say no at once.
void build_first_chars(LanguageDef& lang) {
  lang.kwfirst.assign(256, 0);
  for (const char* kw : lang.l_keywds) {
    auto c = static_cast<unsigned char>(kw[0]);
    lang.kwfirst[c] = 1;
    // A case-ignoring comparison lowers the source's A-Z.
    if (lang.l_onecase && c >= 'a' && c <= 'z') lang.kwfirst[c - 'a' + 'A'] = 1;
  }
}

}  // namespace

SetupResult setup_language(Settings& set, LanguageDef& lang, defs::ReportFn report) {
  defs::Reader reader(report);
  reader.hopcount = 0;
  char defs[defs::kEntrySize];
  int r = reader.tgetent(defs, set.language.c_str(), set.defsfile.c_str());
  if (r == 0) {
    report_line(report, "no entry for language ", set.language);
    return SetupResult::no_entry;
  }
  if (r < 0) {
    report_line(report, "cannot find srcfmtdefs file ", set.defsfile);
    return SetupResult::no_database;
  }

  if (lang.strings.size() < kValueSpace) lang.strings.assign(kValueSpace, '\0');
  char* area = lang.strings.data();
  if (reader.tgetstr("kw", &area, lang.strings.data() + lang.strings.size()) == nullptr) {
    // No keyword list: keywords and procedures stay off for the rest of the run.
    set.nokeyw = 1;
  } else {
    build_keywords(lang);
  }

  char value[kValueSpace];
  for (const PatternCap& cap : kPatternCaps) {
    char* at = value;
    const char* v = reader.tgetstr(cap.id, &at, value + sizeof value);
    lang.*cap.field = re::convexp(v);  // no pattern for an absent or empty value
  }

  lang.l_onecase = reader.tgetflag("oc");
  lang.re_strncmp = lang.l_onecase ? re::lc_strncmp : re::exact_strncmp;
  lang.l_toplex = reader.tgetflag("tl");
  build_first_chars(lang);
  return SetupResult::ok;
}

}  // namespace srcfmt::fmt
