// fields.h - the capability names the database knows, with the form each is
// written in.  `srcfmt --check` reports a field with any other name as
// unknown (probably a typo); a capability added to the program is added here.
#pragma once

#include <string_view>

namespace srcfmt::defs {

// How a capability is written and read.
enum class FieldKind {
  kFlag,        // "oc": present, or cancelled with "@"
  kKeywords,    // "kw=...": words separated by blanks and tabs
  kPattern,     // "cb=...": a pattern (docs/patterns.md)
  kFileNames,   // "fn=...": file names, "*" standing for any text
  kCharacters,  // "id=...": characters, a backslash taking the next one as it is
  kReference,   // "tc=name": the last field continues with entry "name"
};

struct FieldInfo {
  const char* id;     // the two-character name
  FieldKind kind;     // how it is written
  const char* means;  // what it is for (shown by --check)
};

// FIELDS: every capability name of the database, in no particular order.
inline constexpr FieldInfo kFields[] = {
    {"kw", FieldKind::kKeywords, "keywords"},
    {"pb", FieldKind::kPattern, "procedure start"},
    {"cb", FieldKind::kPattern, "comment start"},
    {"ce", FieldKind::kPattern, "comment end"},
    {"ab", FieldKind::kPattern, "second comment start"},
    {"ae", FieldKind::kPattern, "second comment end"},
    {"sb", FieldKind::kPattern, "string start"},
    {"se", FieldKind::kPattern, "string end"},
    {"lb", FieldKind::kPattern, "character literal start"},
    {"le", FieldKind::kPattern, "character literal end"},
    {"bb", FieldKind::kPattern, "block start"},
    {"be", FieldKind::kPattern, "block end"},
    {"oc", FieldKind::kFlag, "the language ignores case"},
    {"tl", FieldKind::kFlag, "procedures only outside all blocks"},
    {"pc", FieldKind::kFlag, "no procedure on a line that begins with a comment"},
    {"fn", FieldKind::kFileNames, "file names of the language (--auto)"},
    {"c1", FieldKind::kPattern, "comment kind 1: start"},
    {"C1", FieldKind::kPattern, "comment kind 1: end"},
    {"c2", FieldKind::kPattern, "comment kind 2: start"},
    {"C2", FieldKind::kPattern, "comment kind 2: end"},
    {"c3", FieldKind::kPattern, "comment kind 3: start"},
    {"C3", FieldKind::kPattern, "comment kind 3: end"},
    {"c4", FieldKind::kPattern, "comment kind 4: start"},
    {"C4", FieldKind::kPattern, "comment kind 4: end"},
    {"c5", FieldKind::kPattern, "comment kind 5: start"},
    {"C5", FieldKind::kPattern, "comment kind 5: end"},
    {"c6", FieldKind::kPattern, "comment kind 6: start"},
    {"C6", FieldKind::kPattern, "comment kind 6: end"},
    {"c7", FieldKind::kPattern, "comment kind 7: start"},
    {"C7", FieldKind::kPattern, "comment kind 7: end"},
    {"c8", FieldKind::kPattern, "comment kind 8: start"},
    {"C8", FieldKind::kPattern, "comment kind 8: end"},
    {"c9", FieldKind::kPattern, "comment kind 9: start"},
    {"C9", FieldKind::kPattern, "comment kind 9: end"},
    {"s1", FieldKind::kPattern, "string kind 1: start"},
    {"S1", FieldKind::kPattern, "string kind 1: end (\\p: the name its start captured)"},
    {"s2", FieldKind::kPattern, "string kind 2: start"},
    {"S2", FieldKind::kPattern, "string kind 2: end (\\p: the name its start captured)"},
    {"s3", FieldKind::kPattern, "string kind 3: start"},
    {"S3", FieldKind::kPattern, "string kind 3: end (\\p: the name its start captured)"},
    {"s4", FieldKind::kPattern, "string kind 4: start"},
    {"S4", FieldKind::kPattern, "string kind 4: end (\\p: the name its start captured)"},
    {"s5", FieldKind::kPattern, "string kind 5: start"},
    {"S5", FieldKind::kPattern, "string kind 5: end (\\p: the name its start captured)"},
    {"s6", FieldKind::kPattern, "string kind 6: start"},
    {"S6", FieldKind::kPattern, "string kind 6: end (\\p: the name its start captured)"},
    {"s7", FieldKind::kPattern, "string kind 7: start"},
    {"S7", FieldKind::kPattern, "string kind 7: end (\\p: the name its start captured)"},
    {"s8", FieldKind::kPattern, "string kind 8: start"},
    {"S8", FieldKind::kPattern, "string kind 8: end (\\p: the name its start captured)"},
    {"s9", FieldKind::kPattern, "string kind 9: start"},
    {"S9", FieldKind::kPattern, "string kind 9: end (\\p: the name its start captured)"},
    {"id", FieldKind::kCharacters, "identifier characters besides letters, digits and _"},
    {"nk", FieldKind::kCharacters, "no keyword right after these characters"},
    {"tc", FieldKind::kReference, "continue with another entry"},
};

// The entry of kFields named by the first two characters of `id`, or null.
inline const FieldInfo* find_field(std::string_view id) {
  if (id.size() < 2) return nullptr;
  for (const FieldInfo& f : kFields) {
    if (id[0] == f.id[0] && id[1] == f.id[1]) return &f;
  }
  return nullptr;
}

}  // namespace srcfmt::defs
