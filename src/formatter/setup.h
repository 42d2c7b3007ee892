// setup.h - the language definition of one input and the language setup
// that fills it from the database entry.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "regexp.h"
#include "settings.h"
#include "srcfmtdefs.h"

namespace srcfmt::fmt {

// The keyword table arranged for iskw, so that an identifier is compared
// only with the keywords it can equal.  A keyword matches exactly one
// identifier run: its first character and the identifier characters right
// after it (its key, ascii::ident_run).  Filled by the language setup from
// l_keywds; iskw looks keywords up only here, so a definition whose index
// is empty has no keywords.
struct KeywordIndex {
  static constexpr int kLongKey = 64;  // keys this long or longer share one length bit
  static_assert(kLongKey <= 64, "a key's length is a bit of a uint64_t");
  uint64_t lengths[256] = {};     // per first byte: bit n-1 set when a key of length n exists
  uint16_t group[257] = {};       // keys of first byte b: keys[group[b]] .. keys[group[b+1]-1]
  std::vector<const char*> keys;  // keywords grouped by first byte, in table order
  std::vector<uint16_t> keylen;   // each key's length (at most kLongKey), in step with `keys`
};

// One more comment or string kind ("c1".."c9" / "C1".."C9", "s1".."s9" /
// "S1".."S9"): its start, its own end (none: it runs to the end of the
// input) and which of the two it is.
// An end pattern that holds "\p" (a here-document's end) is also kept as
// text: "\p" stands for the name the start captured, and the end is
// compiled with that name when the kind opens.
struct ExtraKind {
  re::Pattern begin;               // start pattern
  std::optional<re::Pattern> end;  // end pattern
  bool comment = false;            // marked as a comment, else as a string
  std::string end_text;            // the end pattern's text when it names the start's name
};

// Extra kinds an entry can have: nine comment kinds, then nine string kinds.
inline constexpr int kExtraKinds = 18;

// The loaded language definition of the current input.
struct LanguageDef {
  std::vector<char> strings;            // keyword text; l_keywds point into it
  std::vector<const char*> l_keywds;    // keywords in "kw" order
  std::optional<re::Pattern> l_prcbeg;  // procedure start
  std::optional<re::Pattern> l_combeg;  // comment start ("cb")
  std::optional<re::Pattern> l_comend;  // comment end ("ce")
  std::optional<re::Pattern> l_acmbeg;  // alternate comment start ("ab")
  std::optional<re::Pattern> l_acmend;  // alternate comment end ("ae")
  std::optional<re::Pattern> l_strbeg;  // string start
  std::optional<re::Pattern> l_strend;  // string end
  std::optional<re::Pattern> l_chrbeg;  // character literal start
  std::optional<re::Pattern> l_chrend;  // character literal end
  std::optional<re::Pattern> l_blkbeg;  // block start
  std::optional<re::Pattern> l_blkend;  // block end
  bool l_onecase = false;               // the language ignores case
  bool l_toplex = false;                // procedures only outside blocks
  bool l_notcomm = false;               // no procedure on a line that begins with a comment
  KeywordIndex kwindex;                 // l_keywds arranged for iskw
  // The kinds of c1..c9 then s1..s9 that have a start pattern, in that
  // order (the order they are searched and rank in at the same position).
  std::vector<ExtraKind> l_extra;
  // "id" and "nk": set when either is present; the emitter then takes the
  // identifier characters and the characters no keyword follows from the
  // two tables instead of its ASCII classes.
  bool l_words = false;
  bool l_hasid = false;                 // "id" given: l_ident differs from ASCII
  std::array<bool, 256> l_ident{};      // letters, digits, "_" and the "id" characters
  std::array<bool, 256> l_nokwafter{};  // the "nk" characters

  // The identifier table the matcher's "\p" uses, or null for ASCII.
  const bool* ident_table() const { return l_hasid ? l_ident.data() : nullptr; }

  // How keywords and literal runs compare (re_strncmp): folded when the
  // language ignores case.
  re::CaseMode case_mode() const { return l_onecase ? re::CaseMode::fold : re::CaseMode::exact; }
};

// Length of the identifier run a keyword at `s` must match: its first
// character, whatever it is, and the identifier characters right after it
// (ascii::ident_run, with the language's "id" characters when it has them).
int ident_run(const LanguageDef& lang, const char* s);

enum class SetupResult { ok, no_entry, no_database };

// Looks set.language up in set.defsfile and fills `lang`; may raise
// set.nokeyw.  On failure writes the message to standard error (through
// `report`) and returns the failure; `lang` is then unusable.
SetupResult setup_language(Settings& set, LanguageDef& lang, defs::ReportFn report);

}  // namespace srcfmt::fmt
