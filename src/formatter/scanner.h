// scanner.h - the line scanner: formats one source line, opening and closing
// comments, strings, literals, blocks and procedures.
#pragma once

#include "job.h"
#include "regexp.h"

namespace srcfmt::fmt {

// Clears the scanner state for a new input.
void reset_scan(ScanState& st, re::MatchContext& mc);

// True when the procedure pattern matches the line starting at `s`; the
// name is left in st.pname.
bool isproc(Job& job, const char* s);

// Formats the line that starts at `os` (NUL-terminated, with its line feed
// when it has one).
void putScp(Job& job, const char* os);

}  // namespace srcfmt::fmt
