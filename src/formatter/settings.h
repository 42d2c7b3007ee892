// settings.h - the formatter's fixed sizes and the run settings the options
// change.  Read by every stage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text_limits.h"

namespace srcfmt::fmt {

using srcfmt::kLineMax;                        // characters of one line piece
inline constexpr int kProcDepth = 20;          // procedures kept on the stack
inline constexpr int kProcName = 80;           // characters of a stacked name
inline constexpr int kNameMax = kLineMax + 1;  // a captured name: a whole piece plus NUL
inline constexpr int kDefaultTab = 8;          // tab width when none or a bad one is given
inline constexpr int kMaxTab = 64;             // largest accepted tab width

// A name is captured from one piece, so it always fits; a stacked name is
// cut from it.
static_assert(kProcName < kNameMax, "a stacked name is a prefix of a captured one");
static_assert(kDefaultTab >= 1 && kDefaultTab <= kMaxTab && kMaxTab <= INT16_MAX,
              "Settings::tabwidth holds 1..kMaxTab");

// Run settings; changed only by the options that name them.
struct Settings {
  std::string language = "c";      // entry looked up for each input
  std::string defsfile;            // language database path
  std::string_view defstext;       // when not empty: the database itself (the
                                   // built-in copy), read instead of defsfile
  int16_t tabwidth = kDefaultTab;  // columns per tab stop, always 1..64
  int16_t nokeyw = 0;              // non-zero: no keyword marks, no procedures
};

}  // namespace srcfmt::fmt
