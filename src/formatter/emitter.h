// emitter.h - the text emitter: writes source text through the translation
// table, marks tab runs and keywords; the display width and the keyword test.
#pragma once

#include <cstdint>

#include "job.h"
#include "setup.h"
#include "writer.h"

namespace srcfmt::fmt {

// Writes each character of `cp` through the translation table, every control
// character in caret form (a line feed as "\\^J", not "}}\n"), and breaks a
// long output line with "%\n" between two characters; null writes nothing.
void putstr(Writer& out, const char* cp);

// Writes the line's characters from `start` through `end` (both included;
// nothing when end < start), marking tab runs and, unless `nix` or nokeyw,
// keywords.  A keyword that would reach past `end` is written unmarked.
void putKcp(Job& job, const char* start, const char* end, bool nix);

// Display column of `os` counted from `s` (tabs to the next stop, control
// characters two columns, a well-formed UTF-8 sequence one column, any other
// byte of 128 or above two).
int16_t width(int16_t tabwidth, const char* s, const char* os);

// Length of the keyword starting at `s`, or 0.
int iskw(const LanguageDef& lang, const char* s);

}  // namespace srcfmt::fmt
