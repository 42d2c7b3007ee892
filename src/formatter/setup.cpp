// setup.cpp - language setup: loads the entry of the current language from
// the database and fills the language definition (keyword table, the eleven
// compiled patterns, the extra comment and string kinds, the identifier and
// no-keyword characters, the case and top-level flags).
// Tested by tests/formatter/setup_test.cpp and the golden cases.
#include "setup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ascii.h"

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
    {"pb", &LanguageDef::l_prcbeg}, {"cb", &LanguageDef::l_combeg}, {"ce", &LanguageDef::l_comend},
    {"ab", &LanguageDef::l_acmbeg}, {"ae", &LanguageDef::l_acmend}, {"sb", &LanguageDef::l_strbeg},
    {"se", &LanguageDef::l_strend}, {"bb", &LanguageDef::l_blkbeg}, {"be", &LanguageDef::l_blkend},
    {"lb", &LanguageDef::l_chrbeg}, {"le", &LanguageDef::l_chrend},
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

// Arranges l_keywds for iskw: grouped by first byte, with the lengths of
// the keys of each group (a key is ident_run of the keyword, the
// measure the emitter takes of the source).  In a case-ignoring language the source's A-Z are
// lowered before they meet a keyword, so a key is looked up by the lowered
// first byte of the source; the key itself is kept as written.
void build_keyword_index(LanguageDef& lang) {
  KeywordIndex& ix = lang.kwindex;
  ix = KeywordIndex{};
  size_t count[256] = {};
  for (const char* kw : lang.l_keywds) ++count[static_cast<unsigned char>(kw[0])];
  for (int b = 0; b < 256; ++b) ix.group[b + 1] = static_cast<uint16_t>(ix.group[b] + count[b]);
  ix.keys.assign(lang.l_keywds.size(), nullptr);
  ix.keylen.assign(lang.l_keywds.size(), 0);
  uint16_t next[256];
  for (int b = 0; b < 256; ++b) next[b] = ix.group[b];
  for (const char* kw : lang.l_keywds) {
    const auto b = static_cast<unsigned char>(kw[0]);
    const size_t n =
        std::min<size_t>(static_cast<size_t>(ident_run(lang, kw)), KeywordIndex::kLongKey);
    ix.keys[next[b]] = kw;
    ix.keylen[next[b]] = static_cast<uint16_t>(n);
    ++next[b];
    ix.lengths[b] |= uint64_t{1} << (n - 1);
  }
}

// True when pattern text `p` holds the name element "\p".
bool names_start(const char* p) {
  for (; *p; ++p) {
    if (*p != '\\' || p[1] == '\0') continue;
    if (p[1] == 'p') return true;
    ++p;
  }
  return false;
}

// Reads the extra kinds: c1..c9 with C1..C9, then s1..s9 with S1..S9.  A
// kind counts when its start pattern is there.
void read_extra_kinds(defs::Reader& reader, LanguageDef& lang) {
  lang.l_extra.clear();
  char value[kValueSpace];
  for (const char kind : {'c', 's'}) {
    for (char digit = '1'; digit <= '9'; ++digit) {
      const char begin_id[3] = {kind, digit, '\0'};
      const char end_id[3] = {static_cast<char>(kind - 'a' + 'A'), digit, '\0'};
      char* at = value;
      std::optional<re::Pattern> begin =
          re::convexp(reader.tgetstr(begin_id, &at, value + sizeof value));
      if (!begin) continue;
      at = value;
      const char* end_text = reader.tgetstr(end_id, &at, value + sizeof value);
      std::optional<re::Pattern> end = re::convexp(end_text);
      ExtraKind k{std::move(*begin), std::move(end), kind == 'c', {}};
      if (end && names_start(end_text)) k.end_text = end_text;
      lang.l_extra.push_back(std::move(k));
    }
  }
}

// Reads a field of characters ("id", "nk") into `set`; a backslash takes the
// next character as it is.  False when the field is absent.
bool read_chars(defs::Reader& reader, const char* id, std::array<bool, 256>& set) {
  char value[kValueSpace];
  char* at = value;
  const char* v = reader.tgetstr(id, &at, value + sizeof value);
  if (v == nullptr) return false;
  for (const char* p = v; *p; ++p) {
    if (*p == '\\' && p[1] != '\0') ++p;
    set[static_cast<unsigned char>(*p)] = true;
  }
  return true;
}

void read_word_fields(defs::Reader& reader, LanguageDef& lang) {
  for (int c = 0; c < 256; ++c) lang.l_ident[c] = ascii::is_ident(static_cast<unsigned char>(c));
  lang.l_nokwafter.fill(false);
  lang.l_hasid = read_chars(reader, "id", lang.l_ident);
  const bool has_nk = read_chars(reader, "nk", lang.l_nokwafter);
  lang.l_words = lang.l_hasid || has_nk;
}

}  // namespace

int ident_run(const LanguageDef& lang, const char* s) {
  if (!lang.l_hasid) return ascii::ident_run(s);
  int n = 1;
  while (lang.l_ident[static_cast<unsigned char>(s[n])]) ++n;
  return n;
}

SetupResult setup_language(Settings& set, LanguageDef& lang, defs::ReportFn report) {
  defs::Reader reader(report);
  if (!set.defstext.empty()) reader.read_text(set.defstext);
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

  read_extra_kinds(reader, lang);
  read_word_fields(reader, lang);
  lang.l_onecase = reader.tgetflag("oc");
  lang.l_toplex = reader.tgetflag("tl");
  lang.l_notcomm = reader.tgetflag("pc");
  build_keyword_index(lang);
  return SetupResult::ok;
}

}  // namespace srcfmt::fmt
