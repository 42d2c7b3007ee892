// queries.cpp - flag, string and number queries on the current entry, by
// two-character capability name.  Tested by tests/srcfmtdefs/queries_test.cpp.
#include <cstdint>

#include "ascii.h"
#include "srcfmtdefs.h"

namespace srcfmt::defs {

namespace {

// Returns the position just after the next ":" from `bp`, or the end of the
// entry when there is none.  A position at a ":" steps just past it.
const char* tskip(const char* bp) {
  while (*bp != '\0' && *bp != ':') ++bp;
  if (*bp == ':') ++bp;
  return bp;
}

// Walks on from `bp` (the start of the entry, or a result of an earlier call)
// to the next field named `id` and returns the position just after its two
// name characters; nullptr when the entry ends first.  The names field is
// never looked at, since the walk starts with a skip.  Every character
// compared is stepped over, so when the last one compared is a field's ending
// ":" (an empty field, or a one-character field equal to id[0]), the walk
// steps into the next field and skips it unseen.
const char* next_field(const char* bp, const char* id) {
  for (;;) {
    bp = tskip(bp);
    if (*bp == '\0') return nullptr;
    if (*bp++ != id[0]) continue;
    if (*bp == '\0') continue;
    if (*bp++ != id[1]) continue;
    return bp;
  }
}

// Copies the string value at `str` to `area` (at most `room` - 1 characters
// and a terminator, room >= 1).  The value ends at the end of the entry or at
// a ":" that does not directly follow a copied backslash; a "\:" stays as it
// is, and so does every other backslash.
void tdecode(const char* str, char* area, long room) {
  char* cp = area;
  char* const last = area + room - 1;  // where the terminator goes at the latest
  for (const char* p = str; *p != '\0' && cp < last; ++p) {
    if (*p == ':' && (cp == area || cp[-1] != '\\')) break;
    *cp++ = *p;
  }
  *cp = '\0';
}

}  // namespace

bool Reader::tgetflag(const char* id) const {
  if (tbuf_ == nullptr || id == nullptr || id[0] == '\0') return false;
  for (const char* bp = next_field(tbuf_, id); bp != nullptr; bp = next_field(bp, id)) {
    if (*bp == '\0' || *bp == ':') return true;
    if (*bp == '@') return false;
  }
  return false;
}

char* Reader::tgetstr(const char* id, char** area, const char* area_end) const {
  if (tbuf_ == nullptr || id == nullptr || id[0] == '\0') return nullptr;
  if (area == nullptr || *area == nullptr || area_end == nullptr || *area >= area_end)
    return nullptr;
  for (const char* bp = next_field(tbuf_, id); bp != nullptr; bp = next_field(bp, id)) {
    if (*bp == '@') return nullptr;
    if (*bp != '=') continue;
    char* copy = *area;
    tdecode(bp + 1, copy, area_end - copy);
    char* p = copy;
    while (*p != '\0') ++p;
    *area = p + 1;
    return copy;
  }
  return nullptr;
}

int16_t Reader::tgetnum(const char* id) const {
  if (tbuf_ == nullptr || id == nullptr || id[0] == '\0') return -1;
  for (const char* bp = next_field(tbuf_, id); bp != nullptr; bp = next_field(bp, id)) {
    if (*bp == '@') return -1;
    if (*bp != '#') continue;
    ++bp;
    const unsigned base = *bp == '0' ? 8 : 10;
    uint16_t value = 0;  // wraps around at 16 bits
    for (; ascii::is_digit(static_cast<unsigned char>(*bp)); ++bp) {
      value = static_cast<uint16_t>(value * base + static_cast<unsigned>(*bp - '0'));
    }
    return static_cast<int16_t>(value);
  }
  return -1;
}

}  // namespace srcfmt::defs
