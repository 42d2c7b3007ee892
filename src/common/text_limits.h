// text_limits.h - how source text is cut into lines, shared by the line
// reader (formatter), the matcher's tables (regexp) and the database reader.
#pragma once

namespace srcfmt {

inline constexpr int kLineMax = 511;  // characters of one line piece
inline constexpr char kCtrlZ = 26;    // ends a text file for good

}  // namespace srcfmt
