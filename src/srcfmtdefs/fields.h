// fields.h - the capability names the database knows, with the form each is
// written in.  `srcfmt --check` reports a field with any other name as
// unknown (probably a typo); a capability added to the program is added here.
#pragma once

#include <string_view>

namespace srcfmt::defs {

// How a capability is written and read.
enum class FieldKind {
  kFlag,       // "oc": present, or cancelled with "@"
  kKeywords,   // "kw=...": words separated by blanks and tabs
  kPattern,    // "cb=...": a pattern (docs/patterns.md)
  kFileNames,  // "fn=...": file names, "*" standing for any text
  kReference,  // "tc=name": the last field continues with entry "name"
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
    {"fn", FieldKind::kFileNames, "file names of the language (--auto)"},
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
